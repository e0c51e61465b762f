// DefineFunction and DefineFunction2: the body is decompiled on its own,
// with registers preloaded as DefineFunction2 says.
#include "as2/decompiler.h"
#include "as2/evaluate.h"
#include "as2/names.h"

namespace orvex::as2::evaluate {
namespace {

// DefineFunction2 preloads these, in this order, into registers 1, 2, ...
// when their flag is set.
struct Preload {
  uint16_t flag;
  const char16_t* name;
};
constexpr Preload kPreloads[] = {
    {ActionDefineFunction::kPreloadThis, u"this"},     {ActionDefineFunction::kPreloadArguments, u"arguments"},
    {ActionDefineFunction::kPreloadSuper, u"super"},   {ActionDefineFunction::kPreloadRoot, u"_root"},
    {ActionDefineFunction::kPreloadParent, u"_parent"}, {ActionDefineFunction::kPreloadGlobal, u"_global"},
};

void preloadRegisters(Decompiler& decompiler, const ActionDefineFunction& f) {
  uint8_t r = 1;
  for (const Preload& preload : kPreloads) {
    if (!(f.flags & preload.flag)) continue;
    decompiler.setRegisterValue(r++, makeIdentifier(preload.name, NameRole::BuiltinName));
  }
  for (const auto& parameter : f.parameters) {
    if (parameter.registerNumber == 0) continue;
    const String name = declarableName(parameter.name);
    decompiler.setRegisterName(parameter.registerNumber, makeIdentifier(name, NameRole::LocalName));
    decompiler.setRegisterValue(parameter.registerNumber, makeIdentifier(name, NameRole::LocalName));
  }
}

}  // namespace

Task defineFunction(Context& context, const ActionRecord& record) {
  const auto& f = record.as<ActionDefineFunction>();
  StatementPtr body = makeBlock();
  bool processed;
  {
    Decompiler nested(context.decompiler().session(), *body, f.body, context.constantPool());
    if (f.isVersion2()) {
      nested.keepRegisterVariables();
      preloadRegisters(nested, f);
    }
    processed = co_await nested.process();
  }
  // Told apart from other function literals by where its code lies.
  body->begin = static_cast<int32_t>(record.start);
  body->end = static_cast<int32_t>(record.end);

  auto function = std::make_unique<Function>();
  function->body = std::move(body);
  for (const auto& parameter : f.parameters)
    function->parameters.push_back({makeIdentifier(declarableName(parameter.name), NameRole::LocalName), nullptr});
  // A function that failed keeps what was decompiled of it.
  if (f.name.empty())
    context.push(makeFunctionLiteral(std::move(function)));
  else
    context.append(makeFunctionDecl(makeIdentifier(declarableName(f.name), NameRole::FunctionName), std::move(function)));
  co_return processed;
}

}  // namespace orvex::as2::evaluate
