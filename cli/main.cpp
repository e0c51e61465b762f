// tessaport: rebuilds the editable XFL project of published Flash movies.
#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdio>
#include <thread>

#include "cli/batch.h"
#include "cli/console_reporter.h"
#include "cli/input_list.h"
#include "cli/json_summary.h"
#include "model/error_text.h"
#include "platform/file.h"
#include "platform/terminal.h"

namespace {

// Exit codes: 0 when everything converted, 1 when anything failed or nothing was found, 2 for
// wrong usage.
constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Set by Ctrl-C; the imports see it at their next progress report.
std::atomic<bool> gInterrupted{false};

}  // namespace

int main(int argc, char** argv) {
  using namespace orvex;

  CLI::App app{"Rebuilds the editable XFL project of published Flash movies (.swf: uncompressed FWS,\n"
               "zlib-compressed CWS or LZMA-compressed ZWS).\n"
               "Each movie goes into a folder <name>_import of its own below the output folder;\n"
               "the path of each project file (.xfl) is printed when its movie converted.",
               "tessaport"};
  app.footer(
      "Warnings: a piece of a movie that cannot be decoded (a bitmap, a sound, a script) does not fail\n"
      "the movie; what decoded is kept and a line \"tessaport: INPUT: warning: ...\" goes to stderr.\n"
      "\n"
      "Exit status: 0 when every input converted, 1 when any failed, 2 for wrong usage.");
  std::vector<std::filesystem::path> arguments;
  std::filesystem::path outputFolder = ".";
  // hardware_concurrency() may return 0, hence the minimum of 1.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  bool quiet = false;
  bool json = false;
  std::string textMode = "editable";
  ImportOptions importOptions;
  app.add_option("inputs", arguments, "SWF movies, or folders to search for them")->required()->type_name("PATH");
  app.add_option("-o,--output", outputFolder, "Output folder, created when missing (default: the current folder)")
      ->type_name("FOLDER");
  app.add_option("-j,--jobs", jobs, "Movies to convert at the same time, 1 to 1024 (default: the number of cores)")
      ->check(CLI::Range(1u, 1024u).description(""))
      ->type_name("N");
  app.add_flag("-q,--quiet", quiet, "Print nothing but the result lines");
  app.add_flag("--json", json, "Print a machine-readable summary on stdout instead of the result lines");
  app.add_option("--text", textMode,
                 "Static texts: 'editable' (default) makes text of those whose characters the movie tells; "
                 "'shapes' keeps every one as glyph outlines, exactly as drawn")
      ->check(CLI::IsMember({"editable", "shapes"}));
  app.add_flag("--fla", importOptions.singleFile,
               "Write each project as one file <name>.fla instead of a project folder");
  app.set_version_flag("-V,--version", "tessaport " TESSAPORT_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit() prints the message. Help and version requests exit with 0 and map to success, and
    // real parse errors map to 2.
    return app.exit(e) == 0 ? kExitConverted : kExitUsage;
  }

  importOptions.staticTextAsShapes = textMode == "shapes";
  const std::vector<std::filesystem::path> inputs = cli::expandInputs(arguments);
  // Files pass through expandInputs unchecked and at least one input is required, so an empty list
  // means every argument was a folder without .swf files.
  if (inputs.empty()) {
    std::fprintf(stderr, "tessaport: no .swf files found in the given folders\n");
    return kExitFailed;
  }
  // The output folder is made before any import, so a failure here stops the whole run.
  if (const ErrorCode code = platform::createFolders(outputFolder); code != kNoError) {
    std::fprintf(stderr, "tessaport: %s: %s\n", outputFolder.string().c_str(), errorText(code).toUtf8().c_str());
    return kExitFailed;
  }

  // From here on, Ctrl-C sets the flag that runBatch reads as its cancel flag.
  platform::installInterruptHandler(&gInterrupted);
  cli::ReporterOptions options;
  // Bars appear only when stderr is a terminal and --quiet is not given. --quiet leaves errors and
  // paths on.
  options.showProgress = !quiet && platform::stderrIsTerminal();
  // With --json the paths stay off stdout, which then holds only the summary.
  options.printPaths = !json;
  options.columns = platform::terminalColumns();
  if (options.showProgress) platform::enableTerminalSequences();

  cli::ConsoleReporter reporter(inputs.size(), options);
  const auto importer = [&importOptions](const std::filesystem::path& swf, const std::filesystem::path& output,
                                         ClientProxy* client) { return importMovie(swf, output, client, importOptions); };
  const auto results = cli::runBatch(inputs, outputFolder, jobs, importer, gInterrupted, &reporter);
  // The bars are cleared before the summary and the interrupt line, so nothing prints over them.
  reporter.close();

  bool allConverted = true;
  size_t notStarted = 0;
  for (const auto& r : results) {
    allConverted &= r.converted();
    // Counts the inputs cancelled before they started, for the interrupt line.
    notStarted += !r.started;
  }
  if (json) std::fputs(cli::jsonSummary(results).c_str(), stdout);
  if (gInterrupted.load()) {
    std::fprintf(stderr, "tessaport: interrupted");
    // For example: "tessaport: interrupted; 3 of 10 inputs not started".
    if (notStarted) std::fprintf(stderr, "; %zu of %zu inputs not started", notStarted, results.size());
    std::fprintf(stderr, "\n");
  }
  // Cancelled inputs do not count as converted, so an interrupt that stopped any input makes the
  // run exit with 1.
  return allConverted ? kExitConverted : kExitFailed;
}
