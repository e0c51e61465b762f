// Peak memory of whole imports, one movie at a time, against the limit the
// README states:
//
//   build/release/bench/memory_bench [LIMIT_MB] [MOVIE_OR_FOLDER...]
//
// By default the movies are those of the shared corpus (its damaged/ folder
// among them), our own GIF and Speex movies (tests/movies/) and two
// generated movies that claim far more than they hold. Each is
// imported to a temporary folder in a process of its own, whose peak
// resident memory the system reports when it ends (the program's own
// baseline included, as when the command line runs). The report lists the
// largest peaks, the largest per folder, and every movie over the limit;
// the exit status is 1 when any movie is over it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/import_job.h"
#include "swf/tag_codes.h"
#include "tests/support/swf_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The peak memory the README states for a corpus or damaged movie.
constexpr double kStatedLimitMb = 64;

struct Peak {
  fs::path movie;
  double megabytes = 0;
  int status = 0;  // the import's outcome: 0 converted, 1 failed, else how the process ended
};

Peak measure(const fs::path& movie) {
  Peak peak{movie};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    bool converted = false;
    {
      const orvex::test::TempDir out;  // removed before the process ends
      converted = orvex::importMovie(movie, out.path(), nullptr).code == orvex::kNoError;
    }
    std::_Exit(converted ? 0 : 1);
  }
  if (child < 0) {
    peak.status = -1;
    return peak;
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  peak.megabytes = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  peak.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return peak;
}

// `count` zero bytes as zlib data, compressed a piece at a time.
orvex::test::Bytes zeros(uint64_t count) {
  orvex::test::Bytes out;
  z_stream z{};
  deflateInit(&z, 9);
  std::vector<uint8_t> in(1 << 20, 0), buffer(1 << 16);
  for (uint64_t left = count;;) {
    const uint64_t piece = std::min<uint64_t>(left, in.size());
    left -= piece;
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(piece);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int result = Z_OK;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      result = deflate(&z, flush);
      out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
    } while (z.avail_out == 0);
    if (result == Z_STREAM_END || left == 0) break;
  }
  deflateEnd(&z);
  return out;
}

// Movies that claim or inflate to far more than they are, written into
// `folder`: a header that says 2 GiB, and a lossless bitmap whose 261 KB
// of zlib data inflate to 269 MB.
std::vector<fs::path> hostileMovies(const fs::path& folder) {
  using orvex::test::Bytes;
  using orvex::test::SwfWriter;
  std::vector<fs::path> written;
  auto write = [&](const char* name, const Bytes& movie) {
    orvex::test::writeFile(folder / name, movie.data(), movie.size());
    written.push_back(folder / name);
  };
  SwfWriter data;
  data.tag(orvex::kTagDefineBinaryData, SwfWriter().u16(1).u32(0).bytes(Bytes(4096, 0)));
  write("header_says_2gib.swf",
        orvex::test::buildMovie({.compressed = true, .fileLength = int64_t{2} << 30}, SwfWriter(data).endTag()));
  SwfWriter bitmap;
  bitmap.tag(orvex::kTagDefineBitsLossless2,
             SwfWriter().u16(1).u8(5).u16(8200).u16(8200).bytes(zeros(uint64_t{8200} * 8200 * 4)));
  write("lossless_269mb.swf", orvex::test::buildMovie({}, SwfWriter(bitmap).endTag()));
  return written;
}

std::vector<fs::path> defaultMovies(const fs::path& scratch) {
  std::vector<fs::path> movies = orvex::test::corpusMovies();
  for (const fs::path& m : orvex::test::corpusMovies(fs::path(TESSAPORT_SOURCE_DIR) / "tests" / "movies"))
    movies.push_back(m);
  for (const fs::path& m : hostileMovies(scratch)) movies.push_back(m);
  return movies;
}

}  // namespace

int main(int argc, char** argv) {
  double limit = kStatedLimitMb;
  std::vector<fs::path> movies;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i == 1 && !arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0]))) {
      limit = std::atof(arg.c_str());
    } else if (fs::is_directory(arg)) {
      for (const fs::path& m : orvex::test::corpusMovies(arg)) movies.push_back(m);
    } else {
      movies.push_back(arg);
    }
  }
  const orvex::test::TempDir scratch;
  if (movies.empty()) movies = defaultMovies(scratch.path());
  if (movies.empty()) {
    std::fprintf(stderr, "memory_bench: no movies (no corpus at %s)\n", orvex::test::corpusDir().string().c_str());
    return 2;
  }

  std::vector<Peak> peaks;
  for (const fs::path& movie : movies) peaks.push_back(measure(movie));
  std::sort(peaks.begin(), peaks.end(), [](const Peak& a, const Peak& b) { return a.megabytes > b.megabytes; });

  std::printf("peak memory of %zu imports, each in a process of its own (limit %.0f MB)\n\n", peaks.size(), limit);
  std::printf("largest:\n");
  for (size_t i = 0; i < std::min<size_t>(10, peaks.size()); ++i)
    std::printf("  %8.1f MB  %s%s\n", peaks[i].megabytes, peaks[i].movie.string().c_str(),
                peaks[i].status == 0 ? "" : peaks[i].status == 1 ? "  (failed)" : "  (crashed)");

  // The largest peak and the count per folder.
  std::map<fs::path, std::pair<const Peak*, size_t>> folders;
  for (const Peak& p : peaks) {
    auto& [largest, count] = folders[p.movie.parent_path()];
    if (!largest) largest = &p;
    ++count;
  }
  std::printf("\nby folder:\n");
  for (const auto& [folder, entry] : folders)
    std::printf("  %8.1f MB  %4zu movies  %s\n", entry.first->megabytes, entry.second, folder.string().c_str());

  size_t over = 0;
  size_t crashed = 0;
  for (const Peak& p : peaks) {
    over += p.megabytes > limit;
    crashed += p.status > 1 || p.status < 0;
  }
  std::printf("\n%zu of %zu over %.0f MB, %zu crashed; largest %.1f MB\n", over, peaks.size(), limit, crashed,
              peaks.front().megabytes);
  return over == 0 && crashed == 0 ? 0 : 1;
}
