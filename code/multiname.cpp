/*
 * Construction, destruction and copying for Multiname; clone copies through a TreeCopier.
 */
#include "code/multiname.h"

#include "code/tree_walk.h"

namespace orvex {

Multiname::Multiname() = default;

Multiname::~Multiname() = default;

std::unique_ptr<Multiname> Multiname::clone() const { return TreeCopier().copy(*this); }

}  // namespace orvex
