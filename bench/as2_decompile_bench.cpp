// Throughput of the ActionScript 2 decompiler: records read, evaluated,
// structured and printed.
//
//   build/release/bench/as2_bench [--benchmark_filter=...]
//
// BM_CorpusFrameScripts decompiles every DoAction script of the corpus per
// iteration ("scripts_per_s"; bytes per second are MB of action bytes);
// BM_GeneratedScript one generated script of 100,000 actions and
// BM_MegabyteScript one of about 1 MB, both of the forms compilers write
// (functions, loops, if/else, calls, member access, string building).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "as2/action_reader.h"
#include "as2/record_listing.h"
#include "as2/script_decompiler.h"
#include "code/source_printer.h"
#include "code/statement.h"
#include "tests/as2/action_writer.h"
#include "tests/as2/corpus_scripts.h"

namespace {

using namespace orvex;
using test::Actions;
using C = as2::ActionCode;

// One function of about 100 actions, named by `n`:
//   function fn(a, b) {
//     var s = "";
//     for (var i = 0; i < a.length; i++) {
//       if (a[i] > b) { s += a[i]; } else if (a[i] == b) { trace(i); } else { o.count++; }
//     }
//     while (s.length > 10) s = s.substring(1);
//     return o.f(s, b) || g(s);
//   }
//   fn(list, 3);
Actions functionBlock(int n) {
  using test::num;
  using test::reg;
  using test::str;
  Actions body;
  body.push({str("")}).storeRegister(3).op(C::Pop);
  body.push({num(0)}).storeRegister(4).op(C::Pop);
  const size_t loop = body.here();
  body.push({reg(4), reg(1), str("length")}).op(C::GetMember).op(C::Less2).op(C::Not);
  const auto exit = body.ifForward();
  body.push({reg(1), reg(4)}).op(C::GetMember).push({reg(2)}).op(C::Greater).op(C::Not);
  const auto second = body.ifForward();
  body.push({reg(3), reg(1), reg(4)}).op(C::GetMember).op(C::Add2).storeRegister(3).op(C::Pop);
  const auto end1 = body.jumpForward();
  body.land(second).push({reg(1), reg(4)}).op(C::GetMember).push({reg(2)}).op(C::Equals2).op(C::Not);
  const auto third = body.ifForward();
  body.push({reg(4)}).op(C::Trace);
  const auto end2 = body.jumpForward();
  body.land(third).push({str("o")}).op(C::GetVariable).push({str("count"), str("o")}).op(C::GetVariable);
  body.push({str("count")}).op(C::GetMember).op(C::Increment).op(C::SetMember);
  body.land(end1).land(end2);
  body.push({reg(4)}).op(C::Increment).storeRegister(4).op(C::Pop).jumpBack(loop).land(exit);
  const size_t test = body.here();
  body.push({reg(3), str("length")}).op(C::GetMember).push({num(10)}).op(C::Greater).op(C::Not);
  const auto done = body.ifForward();
  body.push({num(1), num(1), reg(3), str("substring")}).op(C::CallMethod).storeRegister(3).op(C::Pop);
  body.jumpBack(test).land(done);
  body.push({reg(2), reg(3), num(2), str("o")}).op(C::GetVariable).push({str("f")}).op(C::CallMethod);
  body.op(C::PushDuplicate);
  const auto shortCircuit = body.ifForward();
  body.op(C::Pop).push({reg(3), num(1), str("g")}).op(C::CallFunction).land(shortCircuit).op(C::Return);

  std::string name(1, 'f');
  name.append(std::to_string(n));
  Actions block;
  block.function2(name, 0, {{"a", 1}, {"b", 2}}, body);
  block.push({num(3), str("list")}).op(C::GetVariable).push({num(2), test::str(name)}).op(C::CallFunction).op(C::Pop);
  return block;
}

// Actions in `bytes`, those of function bodies included.
size_t countActions(const test::Bytes& bytes) {
  as2::ActionReader reader(bytes, 10);
  as2::RecordSet records;
  as2::ReadProblem problem;
  as2::readRecords(reader, records, problem);
  return as2::listRecordsFrom(records, 0).size();
}

struct Script {
  test::Bytes bytes;
  size_t actions = 0;
};

// Blocks until the script holds at least `actions` actions or `bytes`
// bytes.
Script generatedScript(size_t actions, size_t bytes) {
  const size_t perBlock = countActions(functionBlock(0).bytes());
  Actions script;
  size_t count = 0;
  for (int n = 0; count < actions && script.size() < bytes; ++n) {
    script.append(functionBlock(n));
    count += perBlock;
  }
  return {script.end().bytes(), count};
}

size_t decompileAndPrint(const test::Bytes& actions, uint8_t version) {
  StatementPtr root = makeBlock();
  as2::decompileActions(actions, version, *root);
  return static_cast<size_t>(printSource(*root).length());
}

void BM_CorpusFrameScripts(benchmark::State& state) {
  static const std::vector<test::MovieScripts> movies = test::corpusScripts();
  if (movies.empty()) {
    state.SkipWithError("no corpus here");
    return;
  }
  size_t scripts = 0, bytes = 0;
  for (const auto& movie : movies)
    for (const auto& actions : movie.scripts) {
      ++scripts;
      bytes += actions.size();
    }
  for (auto _ : state)
    for (const auto& movie : movies)
      for (const auto& actions : movie.scripts) benchmark::DoNotOptimize(decompileAndPrint(actions, movie.swfVersion));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["scripts_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * scripts), benchmark::Counter::kIsRate);
  state.counters["scripts"] = static_cast<double>(scripts);
}
BENCHMARK(BM_CorpusFrameScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

void runGenerated(benchmark::State& state, const Script& script) {
  for (auto _ : state) benchmark::DoNotOptimize(decompileAndPrint(script.bytes, 10));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * script.bytes.size()));
  state.counters["actions_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * script.actions), benchmark::Counter::kIsRate);
  state.counters["actions"] = static_cast<double>(script.actions);
  state.counters["script_KB"] = static_cast<double>(script.bytes.size()) / 1024.0;
}

void BM_GeneratedScript(benchmark::State& state) {
  static const Script script = generatedScript(100000, SIZE_MAX);
  runGenerated(state, script);
}
BENCHMARK(BM_GeneratedScript)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MegabyteScript(benchmark::State& state) {
  static const Script script = generatedScript(SIZE_MAX, 1 << 20);
  runGenerated(state, script);
}
BENCHMARK(BM_MegabyteScript)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
