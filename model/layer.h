// A layer of a timeline: a run of keyframe spans (frame clips) from frame 0,
// and the child layers printed under it (masked layers under a mask, the
// contents of a folder). The links to parent and siblings are kept by the
// Timeline that the layer is inserted into.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/frame_clip.h"
#include "base/string.h"

namespace orvex {

class Timeline;

enum class LayerKind : uint8_t { Normal = 0, Mask = 1, Guide = 2, Folder = 3 };

class Layer {
 public:
  explicit Layer(String name, LayerKind kind = LayerKind::Normal);
  // Deletes the frame clips, then every child layer.
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // The low four bits of the flags.
  LayerKind kind() const { return static_cast<LayerKind>(flags & 0x0F); }
  void setKind(LayerKind kind) { flags = static_cast<uint16_t>((flags & ~0x0F) | static_cast<uint16_t>(kind)); }

  // Appends a clip that starts at endFrame() with the given duration and
  // tween and nothing else, and returns it. The layer owns it.
  FrameClip* appendClip(uint16_t duration, std::unique_ptr<Tween> tween = nullptr);
  // The clip at a zero-based index, or null when out of range.
  FrameClip* clipAt(size_t index) const { return index < clips_.size() ? clips_[index].get() : nullptr; }
  size_t clipCount() const { return clips_.size(); }
  const std::vector<std::unique_ptr<FrameClip>>& clips() const { return clips_; }
  // The frame after the last clip, 0 without clips.
  uint32_t endFrame() const { return clips_.empty() ? 0 : clips_.back()->endFrame(); }

  Layer* parent() const { return parent_; }
  Layer* firstChild() const { return firstChild_; }
  Layer* lastChild() const { return lastChild_; }
  Layer* previousSibling() const { return previous_; }
  Layer* nextSibling() const { return next_; }

  String name;
  uint16_t flags = 0;

 private:
  friend class Timeline;
  // Deletes the sibling chain that starts at `first` with all descendants,
  // without recursion; `owner` is the chain's parent (null at top level).
  static void deleteChain(Layer* first, Layer* owner);

  Layer* parent_ = nullptr;
  Layer* firstChild_ = nullptr;
  Layer* lastChild_ = nullptr;
  Layer* previous_ = nullptr;
  Layer* next_ = nullptr;
  std::vector<std::unique_ptr<FrameClip>> clips_;  // contiguous from frame 0, in time order
};

}  // namespace orvex
