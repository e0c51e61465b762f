// Frame scripts of ActionScript 3 timelines. The authoring tool compiles
// the frame scripts of a timeline into a class it generates (package
// "<movie>_fla": MainTimeline, Symbol_3, ...): each frame's script is a
// method frameN that the constructor registers with addFrameScript(N - 1,
// frameN). Those bodies go back on their frames as frame scripts, and the
// generated class is not written (the tool generates it again).
#pragma once

namespace orvex {
class Document;
}

namespace orvex::as3 {

void placeFrameScripts(Document& document);

}  // namespace orvex::as3
