// PublishSettings.xml: the publish profile of the project, with the
// sections the authoring tool writes for every document: the formats to
// publish and their file names, the HTML page, the movie itself, and the
// JPEG, GIF and PNG images. Everything the movie does not tell is the
// tool's default for a new document.
#include <string_view>

#include "xfl/file_output_stream.h"
#include "xfl/generated_class.h"
#include "xfl/xfl_writer.h"
#include "xfl/xml_writer.h"

namespace orvex {
namespace {

std::u16string_view flag(bool value) { return value ? u"1" : u"0"; }

// The player that a movie of this SWF version is published for, as the
// tool names it; empty before version 10.
String externalPlayer(uint8_t version) {
  if (version < 10) return {};
  if (version == 10) return u"FlashPlayer10";
  if (version <= 12) return String::format(u"FlashPlayer10.%d", version - 9);  // 10.2, 10.3
  if (version <= 22) return String::format(u"FlashPlayer11.%d", version - 13);  // 11.0 to 11.9
  // From version 23 on, one player version per SWF version, up to the last
  // player, 32.0; later SWF versions are for other runtimes.
  return String::format(u"FlashPlayer%d.0", version <= 43 ? version - 11 : 32);
}

// The players the HTML page's version detection knows, newest first.
constexpr std::u16string_view kVersionInfo =
    u"32,0,0,0;30,0,0,0;26,0,0,0;25,0,0,0;23,0,0,0;21,0,0,0;20,0,0,0;19,0,0,0;18,0,0,0;17,0,0,0;16,0,0,0;"
    u"14,0,0,0;13,0,0,0;12,0,0,0;11,9,0,0;11,8,0,0;11,7,0,0;11,6,0,0;11,5,0,0;11,4,0,0;11,3,0,0;11,2,0,0;"
    u"11,1,0,0;10,3,0,0;10,2,153,0;10,1,52,0;9,0,124,0;8,0,24,0;7,0,14,0;6,0,79,0;5,0,58,0;4,0,32,0;3,0,8,0;"
    u"2,0,1,12;1,0,0,1;";

struct Setting {
  std::u16string_view name;
  std::u16string_view value;
};

// The image formats' settings that follow their "Width" and "Height".
constexpr Setting kJpegSettings[] = {
    {u"Progressive", u"0"}, {u"DPI", u"4718592"}, {u"Size", u"0"}, {u"Quality", u"80"}, {u"MatchMovieDim", u"1"},
};
constexpr Setting kGifSettings[] = {
    {u"Animated", u"0"},      {u"MatchMovieDim", u"1"},     {u"Loop", u"1"},           {u"LoopCount", u""},
    {u"OptimizeColors", u"1"}, {u"Interlace", u"0"},        {u"Smooth", u"1"},         {u"DitherSolids", u"0"},
    {u"RemoveGradients", u"0"}, {u"TransparentOption", u""}, {u"TransparentAlpha", u"128"}, {u"DitherOption", u""},
    {u"PaletteOption", u""},   {u"MaxColors", u"255"},      {u"PaletteName", u""},
};
constexpr Setting kPngSettings[] = {
    {u"OptimizeColors", u"1"}, {u"Interlace", u"0"},     {u"Transparent", u"0"},
    {u"Smooth", u"1"},         {u"DitherSolids", u"0"},  {u"RemoveGradients", u"0"},
    {u"MatchMovieDim", u"1"},  {u"DitherOption", u""},   {u"FilterOption", u""},
    {u"PaletteOption", u""},   {u"BitDepth", u"24-bit with Alpha"}, {u"MaxColors", u"255"},
    {u"PaletteName", u""},
};

// The formats of the format section, each with its file extension; only
// the movie and its HTML page are published.
struct Format {
  std::u16string_view name;
  std::u16string_view extension;
  bool published;
};
constexpr Format kFormats[] = {
    {u"flash", u"swf", true}, {u"projectorWin", u"exe", false}, {u"projectorMac", u"app", false},
    {u"html", u"html", true}, {u"gif", u"gif", false},          {u"jpeg", u"jpg", false},
    {u"png", u"png", false},  {u"swc", u"swc", false},
};

class ProfileWriter {
 public:
  ProfileWriter(XmlWriter& xml, const Document& doc, String classPath)
      : xml_(xml),
        doc_(doc),
        classPath_(std::move(classPath)),
        width_(String::format(u"%d", (doc.stage.xMax - doc.stage.xMin) / 20)),
        height_(String::format(u"%d", (doc.stage.yMax - doc.stage.yMin) / 20)) {}

  void write() {
    xml_.openElement(u"flash_profiles");
    xml_.openElement(u"flash_profile");
    xml_.attribute(u"version", u"1.0");
    xml_.attribute(u"name", u"Default");
    xml_.attribute(u"current", u"true");
    formats();
    html();
    flash();
    image(u"PublishJpegProperties", kJpegSettings);
    image(u"PublishGifProperties", kGifSettings);
    image(u"PublishPNGProperties", kPngSettings);
    xml_.closeElement();
    xml_.closeElement();  // the outermost element: flushes
  }

 private:
  void element(std::u16string_view name, std::u16string_view text) {
    xml_.openElement(name);
    // Written also when empty, so that the element has an end tag.
    xml_.text(text);
    xml_.closeElement();
  }
  void section(std::u16string_view name) {
    xml_.openElement(name);
    xml_.attribute(u"enabled", u"true");
  }
  String fileName(std::u16string_view suffix) const {
    String name = doc_.name;
    name.append(suffix);
    return name;
  }

  void formats() {
    section(u"PublishFormatProperties");
    element(u"defaultNames", u"1");
    for (const Format& format : kFormats) element(format.name, flag(format.published));
    for (const Format& format : kFormats) element(String(format.name) + u"DefaultName", u"1");
    for (const Format& format : kFormats)
      element(String(format.name) + u"FileName", fileName(String(u".") + format.extension));
    xml_.closeElement();
  }

  void html() {
    section(u"PublishHtmlProperties");
    element(u"VersionDetectionIfAvailable", u"0");
    element(u"VersionInfo", kVersionInfo);
    element(u"UsingDefaultContentFilename", u"1");
    element(u"UsingDefaultAlternateFilename", u"1");
    element(u"ContentFilename", fileName(u"_content.html"));
    element(u"AlternateFilename", fileName(u"_alternate.html"));
    element(u"UsingOwnAlternateFile", u"0");
    element(u"OwnAlternateFilename", u"");
    element(u"Width", width_);
    element(u"Height", height_);
    static constexpr Setting kPage[] = {
        {u"Align", u"0"},      {u"Units", u"0"},          {u"Loop", u"1"},
        {u"StartPaused", u"0"}, {u"Scale", u"0"},          {u"HorizontalAlignment", u"1"},
        {u"VerticalAlignment", u"1"}, {u"Quality", u"4"},  {u"DeblockingFilter", u"0"},
        {u"WindowMode", u"0"}, {u"DisplayMenu", u"1"},     {u"DeviceFont", u"0"},
        {u"showTagWarnMsg", u"1"},
    };
    for (const Setting& setting : kPage) element(setting.name, setting.value);
    xml_.closeElement();
  }

  void flash() {
    section(u"PublishFlashProperties");
    element(u"Version", String::format(u"%d", doc_.swfVersion));
    element(u"ExternalPlayer", externalPlayer(doc_.swfVersion));
    // Class paths are relative to the folder of the project file.
    element(u"PackagePaths", classPath_);
    element(u"AS3PackagePaths", classPath_);
    element(u"IncludeXMP", flag(!doc_.metadata.empty()));
    const bool as3 = doc_.actionScriptVersion == 3;
    element(u"ActionScriptVersion", as3 ? u"3" : u"2");
    // 4096: the tool declares the named instances on stage in the classes
    // of their timelines; 0 when the written classes declare them.
    element(u"AS3AutoDeclare", as3 && !doc_.autoDeclareStageInstances ? u"0" : u"4096");
    element(u"AS3Strict", u"2");
    element(u"UseNetwork", flag(doc_.networkAccess));
    // A class the tool generated for the main timeline is made again when
    // the project is published; it is no class of the project.
    element(u"DocumentClass", isGeneratedTimelineClass(doc_.documentClass) ? String() : doc_.documentClass);
    element(u"HardwareAcceleration", String::format(u"%d", static_cast<int>(doc_.renderMode)));
    element(u"DebuggingPermitted", flag(doc_.debuggingPermitted));
    xml_.closeElement();
  }

  template <size_t N>
  void image(std::u16string_view name, const Setting (&settings)[N]) {
    section(name);
    element(u"Width", width_);
    element(u"Height", height_);
    for (const Setting& setting : settings) element(setting.name, setting.value);
    xml_.closeElement();
  }

  XmlWriter& xml_;
  const Document& doc_;
  const String classPath_;
  const String width_;
  const String height_;
};

}  // namespace

bool XflWriter::writePublishSettings() {
  FileOutputStream file;
  if (!createFile(projectFolder() / "PublishSettings.xml", file)) return false;
  XmlWriter xml(file);
  ProfileWriter(xml, *document_, classPath()).write();
  if (const ErrorCode code = xml.errorCode() ? xml.errorCode() : file.errorCode(); code != kNoError) {
    fail(code);
    return false;
  }
  return true;
}

}  // namespace orvex
