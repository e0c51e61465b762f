/*
 * Keeps the module's texts in a constant array ordered by id, checks that order when compiling,
 * and finds entries by binary search. stringTableEntry returns an empty view for an id the array
 * does not hold. stringTable hands out the whole array, in the same order, for callers that need
 * every entry.
 */
#include "resources/string_table.h"

#include <algorithm>

#include "resources/string_ids.h"

namespace orvex {
namespace {

// Sorted by id; stringTableEntry() relies on it.
constexpr StringTableEntry kEntries[] = {
    {ids::kSwfFileFilter, u"SWF File(*.swf)|*.swf||"},
    {ids::kSelectOutputFolderTitle, u"Select output folder:"},
    {ids::kParsingSwfFile, u"Parsing SWF file..."},
    {ids::kHomePageUrl, u"https://tessaport.example/"},
    {ids::kSupportAddress, u"mailto:support@tessaport.example"},
    {ids::kUpdateCheckUrl, u"http://update.tessaport.example/check?product=%d&version=%s"},
    {ids::kMsgSelectImportFile, u"Please select the import file(*.swf)."},
    {ids::kMsgSelectOutputFolder, u"Please select the output folder."},
    {ids::kImportButton, u"Import"},
    {ids::kCancelButton, u"Cancel"},
    {ids::kMsgImportSucceeded,
     u"The file has been successfully imported to '%s', do you want to open in Flash immediately?"},
    {ids::kMsgCreateFolder, u"The folder '%s' does not exist, do you want to create the folder?"},
    {ids::kMsgFileExists, u"The file '%s' already exists in the selected location."},
    {ids::kMsgImportRunning,
     u"Importing in progress, do you want to terminate importing and exit the program?"},
    {ids::kTipSelectImportFile, u"Select Import File"},
    {ids::kTipSelectOutputFolder, u"Select Output Folder"},
    {ids::kMsgNewerVersion,
     u"A newer version of Tessaport(%s) is available, click OK to open the download page."},
    {ids::kMsgImportWarnings,
     u"The file has been imported to '%s', but %d part(s) of the movie could not be decoded and are marked in the project (the first: %s). Do you want to open in Flash immediately?"},
    {ids::kSymbolName, u"Symbol %05d"},
    {ids::kLayerName, u"Layer %d"},
    {ids::kSceneName, u"Scene %d"},
    {ids::kUnexpectedError, u"An unexpected error occurred with code 0x%08x."},
    {ids::kErrorReadData, u"Failed to read data."},
    {ids::kErrorBadFormat, u"Bad swf file format."},
    {ids::kErrorOutOfLimit, u"Read out of limit."},
    {ids::kStreamSoundLayer, u"Stream Sound Layer"},
    {ids::kActionLayer, u"Action Layer"},
    {ids::kLabelLayer, u"Label Layer %d"},
    {ids::kEventSoundLayer, u"Event Sound Layer %d"},
    {ids::kSaving, u"Saving %s"},
};

// Requires strictly increasing ids, so a repeated id fails as well as a misplaced one: the binary
// search needs the order, and it would never reach the second of two equal ids.
constexpr bool sortedById() {
  for (size_t i = 1; i < std::size(kEntries); ++i)
    if (kEntries[i - 1].id >= kEntries[i].id) return false;
  return true;
}
// An entry added out of order stops the build, where it would otherwise make lookups miss without
// any error.
static_assert(sortedById(), "string table must be sorted by id");

}  // namespace

std::u16string_view stringTableEntry(uint32_t id) {
  // lower_bound gives the first entry whose id is not below `id`. For example, 115 lands on the
  // entry for 120, which the equality test below then rejects.
  auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                             [](const StringTableEntry& e, uint32_t v) { return e.id < v; });
  // An id past the last entry (above 4012) and an id that falls in a gap both end here.
  if (it == std::end(kEntries) || it->id != id) return {};
  return it->text;
}

// The span covers the static array itself, so it stays valid for the whole run of the program.
std::span<const StringTableEntry> stringTable() { return kEntries; }

}  // namespace orvex
