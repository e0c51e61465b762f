// The playback of one SWF timeline (the main movie or a sprite) while its
// tags are read, and the layers and keyframes built from it.
//
// PlaceObject and RemoveObject edit the display list: one SwfLayer per
// object, holding the changes made to its depth frame by frame. At every
// ShowFrame each newly shown object gets an output layer (the layer of an
// earlier object at its depth when it can take it up, under its mask when
// it is masked), and whenever an object leaves its layer (removed, replaced,
// moved under another mask, or at the end of the timeline) its changes are
// written to that layer as keyframes: every frame that changed anything but
// the ratio starts one. A morph shape becomes keyframes holding its shape
// at the placement's ratio, in the placement's coordinates, and shape
// tweens where its ratio runs straight from one keyframe to the next.
//
// Frame scripts, labels and sounds go to layers of their own, which are put
// on top of the timeline when it ends.
//
// The work per tag does not depend on the number of frames or objects
// shown so far: a ShowFrame looks only at the objects placed or changed in
// its frame, and at the objects within reach of a mask that came or went.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "base/string.h"
#include "model/action_script.h"
#include "model/layer.h"
#include "model/sound_info.h"
#include "model/symbol.h"
#include "model/timeline.h"
#include "swf/timeline/layer.h"
#include "swf/timeline/mask_index.h"
#include "swf/timeline/move.h"
#include "swf/timeline/sound_stream.h"

namespace orvex {

class SwfConverter;
struct MorphPair;

class SwfPlayList {
 public:
  SwfPlayList(SwfConverter& converter, Timeline& timeline);
  virtual ~SwfPlayList();
  SwfPlayList(const SwfPlayList&) = delete;
  SwfPlayList& operator=(const SwfPlayList&) = delete;

  SwfConverter& converter() const { return converter_; }
  Timeline& timeline() const { return timeline_; }
  // ShowFrame tags seen so far: the zero-based index of the frame being
  // built. Stays at 0xFFFF once reached: later frames fold into that one.
  uint16_t frameCount() const { return frameCount_; }

  // ---- The display list
  // A PlaceObject tag: the changes in `move` (whose flags say which are
  // present, among them kHasCharacter and kClipDepth) at `depth`.
  // `character` is the library number of the placed character (kNoSymbol
  // when undefined) and `clipDepth` the tag's clip depth (0 when none).
  void placeObject(uint16_t depth, LibraryNumber character, uint16_t clipDepth, std::unique_ptr<SwfMove> move);
  // A RemoveObject tag: takes away the object at `depth`, when there is one
  // and, unless `anyCharacter`, it shows `character`.
  void removeObject(uint16_t depth, bool anyCharacter, LibraryNumber character);
  // ShowFrame: gives newly shown objects their layers, records the frame's
  // changes and closes the frame.
  void showFrame();

  // ---- What other tags hand on
  // FrameLabel: labels the frame being built. A second label of the same
  // frame goes to a second label layer.
  void frameLabel(const String& label, bool anchor);
  // DoAction: the frame's script. Several scripts of one frame are joined;
  // a script with no statement stays pending into the next frame.
  void frameScript(std::unique_ptr<ActionScript> script);
  // StartSound: a sound started in the frame being built. (The caller
  // counts the use of the sound symbol.)
  void eventSound(LibraryNumber sound, std::unique_ptr<SoundInfo> info);
  // SoundStreamHead: ends the current stream and starts a new one.
  void startStream(const SwfSoundStreamHead& head);
  // SoundStreamBlock: the tag's whole body, kept with the frame being built
  // when a stream is running (MP3 blocks of fewer than 4 bytes are dropped).
  void streamBlock(std::vector<uint8_t> data);
  const SwfSoundStream* soundStream() const { return stream_.get(); }

  // ---- Special layers
  // Puts a script on the action layer at the frame just closed.
  void placeFrameScript(std::unique_ptr<ActionScript> script);
  // The layer for streaming sound, made on first use; put into the
  // timeline by finish().
  Layer& streamSoundLayer();
  // Ends the stream: its blocks are decoded as one sound and cut, along
  // the runs of consecutive frames that have blocks, into sounds on the
  // stream sound layer (sound_stream_flush.cpp).
  void flushSoundStream();

  // After the timeline's last tag: writes the keyframes of every object
  // still shown, puts the special layers on top and makes the timeline span
  // every frame shown. The play list is empty afterwards.
  void finish();

 private:
  using RevivalKey = std::tuple<uint16_t, uint16_t, const SwfLayer*>;  // depth, clip depth, mask

  // ---- Entries (swf_play_list.cpp)
  SwfLayer* liveAt(uint16_t depth) const;
  // Makes `entry` (null: none) the placed or live entry of `depth`.
  void setLive(uint16_t depth, SwfLayer* entry);
  void setClipDepth(SwfLayer& entry, uint16_t clipDepth);
  SwfLayer* createEntry(uint16_t depth, uint16_t clipDepth, LibraryNumber character, std::unique_ptr<SwfMove> pending);
  void deleteEntry(SwfLayer* entry);
  void setPending(SwfLayer& entry, std::unique_ptr<SwfMove> move);
  void addToPending(SwfLayer& entry, std::unique_ptr<SwfMove> move);
  void clearPending(SwfLayer& entry);
  void recordPendingChanges();
  // Frames recorded for a live entry so far.
  uint32_t recordedFrames(const SwfLayer& entry) const;
  // Every recorded change applied in order to an empty move; null when the
  // entry has recorded no frame.
  std::unique_ptr<SwfMove> fullState(const SwfLayer& entry) const;

  // ---- Layers of objects (swf_layer_assignment.cpp)
  void assignLayers();
  // Gives a live entry the layer it belongs on under `mask`; returns the
  // entry now shown at its depth.
  SwfLayer* assignLayer(SwfLayer* entry, SwfLayer* mask);
  void giveNewLayer(SwfLayer& entry, SwfLayer* mask);

  // ---- Keyframes (swf_keyframes.cpp)
  // Writes an object's keyframes and makes it spent.
  void endObject(SwfLayer& entry);
  void writeKeyframes(SwfLayer& entry, uint32_t frames);
  void writeMorphKeyframes(SwfLayer& entry, uint32_t frames, const MorphPair& morph);

  // ---- Special layers (swf_special_layers.cpp)
  void finishSpecialLayers();

  SwfConverter& converter_;
  Timeline& timeline_;
  uint16_t frameCount_ = 0;

  // The mask that was shown at a depth when layers were last assigned.
  struct ShownMask {
    const SwfLayer* entry = nullptr;
    uint16_t clipDepth = 0;
    friend bool operator==(const ShownMask&, const ShownMask&) = default;
  };

  std::vector<std::unique_ptr<SwfLayer>> entries_;  // every entry, in no order
  std::map<uint16_t, SwfLayer*> live_;              // the placed or live entry of each depth
  MaskIndex masks_;                                 // the masks among them
  std::map<RevivalKey, std::vector<SwfLayer*>> spent_;  // spent entries, last spent last
  std::vector<SwfLayer*> pendingEntries_;           // entries with pending changes
  SiblingList topLevel_;
  // What the next ShowFrame has to look at: depths with a placed entry, and
  // depths where a mask came, went or changed.
  std::vector<uint16_t> placedDepths_;
  std::vector<uint16_t> maskDepths_;
  std::map<uint16_t, ShownMask> shownMasks_;

  std::unique_ptr<ActionScript> pendingScript_;
  std::unique_ptr<Layer> actionLayer_;
  // Label and event sound layers in creation order. The layers of a kind
  // that took an item in the frame being built are the first ones, so the
  // next item of the frame takes the layer at the count of such items.
  std::vector<std::unique_ptr<Layer>> labelLayers_;
  size_t labelsInFrame_ = 0;
  std::vector<std::unique_ptr<Layer>> soundLayers_;
  size_t soundsInFrame_ = 0;
  std::unique_ptr<Layer> streamLayer_;
  std::unique_ptr<SwfSoundStream> stream_;
};

}  // namespace orvex
