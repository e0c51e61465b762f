// The handlers of placed clips and buttons: the CLIPACTIONS record of
// PlaceObject2/3 and the BUTTONCONDACTION records of DefineButton2, each
// turned into one EventHandler statement per record, in record order.
#pragma once

#include <cstdint>
#include <span>

#include "as2/script_decompiler.h"
#include "code/statement.h"

namespace orvex::as2 {

// The EventHandler flag word of a button condition word: the state
// transitions as the handler events they stand for, and a key code
// (bits 9-15) as keyPress with the code in bits 24-31.
uint32_t buttonEventFlags(uint16_t conditions);

// Decompiles CLIPACTIONS (from the reserved u16 on) into EventHandlers
// appended to `root`. Event flags are u16 below SWF 6, else u32.
DecompileResult decompileClipActions(std::span<const uint8_t> data, uint8_t swfVersion, Statement& root);

// Decompiles the BUTTONCONDACTION list (from the first record's size on)
// into EventHandlers appended to `root`.
DecompileResult decompileButtonConditions(std::span<const uint8_t> data, uint8_t swfVersion, Statement& root);

}  // namespace orvex::as2
