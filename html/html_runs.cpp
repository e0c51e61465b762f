#include "html/html_runs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "html/html_parser.h"
#include "html/html_text.h"

namespace orvex {
namespace {

using html::equalsIgnoringCase;

// The formatting that the elements open at a point give a run.
struct RunStyle {
  TextAttrs attributes;
  String url;
  String target;
};

uint16_t toU16(double v) { return static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0)); }
int16_t toS16(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

std::u16string_view valueOf(const HtmlElement& element, std::u16string_view name) {
  return element.attribute(name).value_or(std::u16string_view());
}

// What `element` changes in the style of its content. Lengths in the
// markup are points, 20 twips each.
void applyElement(const HtmlElement& element, RunStyle& style) {
  TextAttrs& a = style.attributes;
  const std::u16string_view name = element.name;
  if (equalsIgnoringCase(name, u"p")) {
    const std::u16string_view align = valueOf(element, u"align");
    if (equalsIgnoringCase(align, u"left")) a.alignment = TextAttrs::kLeft;
    if (equalsIgnoringCase(align, u"right")) a.alignment = TextAttrs::kRight;
    if (equalsIgnoringCase(align, u"center")) a.alignment = TextAttrs::kCenter;
    if (equalsIgnoringCase(align, u"justify")) a.alignment = TextAttrs::kJustify;
  } else if (equalsIgnoringCase(name, u"a")) {
    style.url = html::decodeEntities(element.attribute(u"href"), String());
    style.target = html::decodeEntities(element.attribute(u"target"), String());
  } else if (equalsIgnoringCase(name, u"b")) {
    a.bold = true;
  } else if (equalsIgnoringCase(name, u"i")) {
    a.italic = true;
  } else if (equalsIgnoringCase(name, u"u")) {
    a.underline = true;
  } else if (equalsIgnoringCase(name, u"font")) {
    a.face = html::decodeEntities(element.attribute(u"face"), a.face);
    // Without a size the current one is rounded down to whole points.
    a.size = toU16(20.0 * static_cast<double>(html::parseInteger(valueOf(element, u"size")).value_or(a.size / 20)));
    a.letterSpacing =
        toS16(std::trunc(20.0 * html::parseDecimal(valueOf(element, u"letterSpacing")).value_or(a.letterSpacing / 20.0)));
    a.kerning = html::parseBoolean(valueOf(element, u"kerning")).value_or(a.kerning);
    a.color = html::parseColor(valueOf(element, u"color")).value_or(a.color);
  } else if (equalsIgnoringCase(name, u"textformat")) {
    auto points = [&](std::u16string_view attribute) { return html::parseInteger(valueOf(element, attribute)); };
    if (const auto v = points(u"leftMargin")) a.leftMargin = toU16(20.0 * static_cast<double>(*v));
    if (const auto v = points(u"rightMargin")) a.rightMargin = toU16(20.0 * static_cast<double>(*v));
    if (const auto v = points(u"indent")) a.indent = toU16(20.0 * static_cast<double>(*v));
    if (const auto v = points(u"leading")) a.leading = toS16(20.0 * static_cast<double>(*v));
  }
}

std::unique_ptr<TextRun> makeRun(String text, const RunStyle& style) {
  auto run = std::make_unique<TextRun>();
  run->text = std::move(text);
  run->attributes = style.attributes;
  run->url = style.url;
  run->target = style.target;
  return run;
}

// Walks the tree in document order. Each entered element's style is kept
// beside it on the stack, so that a run costs no more than its own nodes
// however deep it is nested.
void appendTreeRuns(Text& text, const HtmlParser& tree, const RunStyle& base) {
  struct Open {
    const HtmlElement* element;
    RunStyle style;
  };
  std::vector<Open> open;
  const HtmlNode* node = tree.firstChild();
  for (;;) {
    while (node) {
      if (node->type() == HtmlNode::kElement) {
        const auto* element = static_cast<const HtmlElement*>(node);
        RunStyle style = open.empty() ? base : open.back().style;
        applyElement(*element, style);
        open.push_back({element, std::move(style)});
        // A paragraph ends the text before it.
        if (equalsIgnoringCase(element->name, u"p") && !text.runs.empty()) text.runs.back()->text.append(u'\r');
        if (element->firstChild()) {
          node = element->firstChild();
        } else {
          open.pop_back();
          node = element->nextSibling();
        }
        continue;
      }
      String characters = html::decodeEntities(static_cast<const HtmlTextNode*>(node)->text);
      const RunStyle& style = open.empty() ? base : open.back().style;
      for (node = node->nextSibling(); node; node = node->nextSibling()) {
        if (node->type() == HtmlNode::kText) {
          characters.append(html::decodeEntities(static_cast<const HtmlTextNode*>(node)->text));
          continue;
        }
        const std::u16string_view name = static_cast<const HtmlElement*>(node)->name;
        if (equalsIgnoringCase(name, u"br") || equalsIgnoringCase(name, u"sbr"))
          characters.append(u'\r');
        else if (equalsIgnoringCase(name, u"tab"))
          characters.append(u'\t');
        else
          break;
      }
      text.addRun(makeRun(std::move(characters), style));
    }
    // The sibling chain ended: up to the first open element with a next
    // sibling.
    while (!open.empty() && !node) {
      node = open.back().element->nextSibling();
      open.pop_back();
    }
    if (!node) return;
  }
}

}  // namespace

bool appendHtmlRuns(Text& text, std::u16string_view html, const TextAttrs& defaults, size_t& stoppedAt) {
  HtmlParser tree;
  const bool parsed = tree.parse(html);
  const RunStyle base{defaults, String(), String()};
  appendTreeRuns(text, tree, base);
  if (parsed) return true;

  // The player shows what it could not parse as text: so does the field,
  // formatted by the elements open where parsing stopped.
  stoppedAt = tree.errorOffset();
  std::vector<const HtmlElement*> path;
  for (const HtmlElement* e = tree.openElement(); e && e != &tree; e = e->parent()) path.push_back(e);
  RunStyle style = base;
  for (auto it = path.rbegin(); it != path.rend(); ++it) applyElement(**it, style);
  text.addRun(makeRun(String(html.substr(stoppedAt)), style));
  return false;
}

}  // namespace orvex
