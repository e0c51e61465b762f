// Library symbols that own a timeline: movie clips and graphics, and
// buttons.
#pragma once

#include <memory>

#include "model/action_script.h"
#include "model/primitives.h"
#include "model/symbol.h"
#include "model/timeline.h"

namespace orvex {

class MovieClip : public Symbol {
 public:
  // `kind` is MovieClip or Graphic (Button through the subclass). The
  // timeline starts out null.
  MovieClip(SymbolKind kind, String name);
  ~MovieClip() override;

  Timeline* timeline() const { return timeline_.get(); }
  // Takes ownership; a different previous timeline is deleted.
  void setTimeline(std::unique_ptr<Timeline> timeline);

  // The scaling grid of DefineScalingGrid in twips: left = xMin, right =
  // xMax, top = yMin, bottom = yMax. All zero: no grid.
  bool hasScaleGrid() const { return scaleGrid != Rect{}; }
  Rect scaleGrid;

 private:
  std::unique_ptr<Timeline> timeline_;
};

class Button : public MovieClip {
 public:
  explicit Button(String name);
  ~Button() override;

  std::unique_ptr<ActionScript> actions;  // the event handlers, or null
  ColorTransform colorTransform;          // DefineButtonCxform
};

}  // namespace orvex
