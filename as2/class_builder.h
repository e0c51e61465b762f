// ActionScript 2 classes back from their compiled form. A compiled class
// is the init clip of a "__Packages" symbol: assignments of functions and
// values to global dotted paths (the class itself, "prototype" members,
// static members) and the pseudo-calls "%extends" and "%implements". The
// builder reads those facts back into one ClassDecl script per class.
#pragma once

#include <memory>
#include <vector>

#include "base/string.h"
#include "code/statement.h"
#include "model/action_script.h"

namespace orvex::as2 {

// Adds the classes that the init-clip code below `initClip` defines to
// `classes`, sorted by package and class name, each script a ClassDecl
// root with its package and class name set. False, with nothing added
// and the reason in `problem`, when a statement is not class plumbing.
bool buildClasses(const Statement& initClip, std::vector<std::unique_ptr<ActionScript>>& classes, String& problem);

// Byte code does not say which classes are interfaces: a class of the
// movie that another implements is made an interface (and no longer
// dynamic).
void markInterfaces(std::vector<std::unique_ptr<ActionScript>>& scripts);

}  // namespace orvex::as2
