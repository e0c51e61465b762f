// Numbers of the module's string-table entries. The texts live in
// string_table.cpp; the Windows resource script carries the same table.
#pragma once

#include <cstdint>

namespace orvex::ids {

// Dialog and chooser texts.
inline constexpr uint32_t kSwfFileFilter = 107;        // "SWF File(*.swf)|*.swf||"
inline constexpr uint32_t kSelectOutputFolderTitle = 109;
inline constexpr uint32_t kParsingSwfFile = 110;
inline constexpr uint32_t kHomePageUrl = 111;
inline constexpr uint32_t kSupportAddress = 112;
inline constexpr uint32_t kUpdateCheckUrl = 113;       // formatted with product id and version
inline constexpr uint32_t kMsgSelectImportFile = 120;
inline constexpr uint32_t kMsgSelectOutputFolder = 121;
inline constexpr uint32_t kImportButton = 122;
inline constexpr uint32_t kCancelButton = 123;
inline constexpr uint32_t kMsgImportSucceeded = 124;
inline constexpr uint32_t kMsgCreateFolder = 125;
inline constexpr uint32_t kMsgFileExists = 126;
inline constexpr uint32_t kMsgImportRunning = 129;
inline constexpr uint32_t kTipSelectImportFile = 132;
inline constexpr uint32_t kTipSelectOutputFolder = 133;
inline constexpr uint32_t kMsgNewerVersion = 136;
inline constexpr uint32_t kMsgImportWarnings = 137;    // path, warning count, the first warning

// Generated names and status texts of the importer.
inline constexpr uint32_t kSymbolName = 4001;          // "Symbol %05d"
inline constexpr uint32_t kLayerName = 4002;           // "Layer %d"
inline constexpr uint32_t kSceneName = 4003;           // "Scene %d"
inline constexpr uint32_t kUnexpectedError = 4004;     // "... code 0x%08x."
inline constexpr uint32_t kErrorReadData = 4005;
inline constexpr uint32_t kErrorBadFormat = 4006;
inline constexpr uint32_t kErrorOutOfLimit = 4007;
inline constexpr uint32_t kStreamSoundLayer = 4008;
inline constexpr uint32_t kActionLayer = 4009;
inline constexpr uint32_t kLabelLayer = 4010;          // "Label Layer %d"
inline constexpr uint32_t kEventSoundLayer = 4011;     // "Event Sound Layer %d"
inline constexpr uint32_t kSaving = 4012;              // "Saving %s"

}  // namespace orvex::ids
