#pragma once
// The art of a timeline symbol, declared in code next to the class that uses it: frame count,
// drawings per frame span, named child instances with keyframed properties, and frame actions.
//
//   SymbolDef("arrow").frames(50)
//       .drawing(1, 50, drawArrow)
//       .place("tip", "arrowTip", 1, 50, {.x = 0, .y = 0}).key(25, {.y = -10}, Ease::Linear)
//       .stopAt({1})
//       .gotoAndPlayAt(50, 16);
#include "platform/display/Graphics.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DisplayObject;

// Properties an instance takes at a keyframe; unset ones keep their value.
struct Props {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    std::optional<int> frame;  // the child clip goes to and stops on this frame
};

struct Keyframe {
    int frame;
    Props props;
    bool tweenToNext = false;  // in-between values up to the next keyframe
    double easing = 0;         // -1 ease in .. 0 linear .. 1 ease out
};

struct Placement {
    std::string name;
    std::string symbol;
    int from = 1, to = 1;  // frames the instance lives on
    int depth = 0;
    std::vector<Keyframe> keys;
    // Props at a frame, interpolated inside tween spans.
    Props at(int frame) const;
    // Whether the timeline sets properties on this frame (keyframe or tween span).
    bool animatesAt(int frame) const;
};

struct FrameAction {
    enum class Kind { Stop, Play, GotoAndPlay, GotoAndStop } kind;
    int target = 0;
};

struct FrameDrawing {
    int from, to;
    std::shared_ptr<const Graphics> graphics;
};

class SymbolDef {
public:
    explicit SymbolDef(std::string className) : className_(std::move(className)) {}

    SymbolDef& frames(int n);
    SymbolDef& drawing(int from, int to, const std::function<void(Graphics&)>& draw);
    SymbolDef& drawing(int frame, const std::function<void(Graphics&)>& draw) {
        return drawing(frame, frame, draw);
    }
    // Places an instance on frames from..to; depth follows the order of placing.
    SymbolDef& place(const std::string& name, const std::string& symbol, int from, int to,
                     Props props = {});
    // Adds a keyframe to the last placed instance; `tween` makes in-betweens up to the next key.
    SymbolDef& key(int frame, Props props, bool tween = false, double easing = 0);
    SymbolDef& tweenFrom(int frame, Props props, double easing = 0) {
        return key(frame, props, true, easing);
    }
    SymbolDef& stopAt(std::initializer_list<int> frames);
    SymbolDef& gotoAndPlayAt(int frame, int target);
    SymbolDef& gotoAndStopAt(int frame, int target);

    const std::string& className() const { return className_; }
    int totalFrames() const { return totalFrames_; }
    const Graphics* drawingAt(int frame) const;
    const std::vector<Placement>& placements() const { return placements_; }
    const FrameAction* actionAt(int frame) const;

private:
    std::string className_;
    int totalFrames_ = 1;
    std::vector<FrameDrawing> drawings_;
    std::vector<Placement> placements_;
    std::map<int, FrameAction> actions_;
};

// The symbol table: art by class name, and the factory that makes an instance of each class.
// Clips share their art, so redefining a class leaves live clips as they were.
class Symbols {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;

    // Art without a code class: instances are plain movie clips playing it.
    static void define(SymbolDef def);
    // A code class for a symbol (its constructor picks up the art of the same name, if any).
    static void defineClass(const std::string& className, Factory factory);
    template <class T>
    static void defineClass(const std::string& className);

    static const SymbolDef* find(const std::string& className);
    static std::shared_ptr<const SymbolDef> share(const std::string& className);
    static bool has(const std::string& className);
    // A new instance of the class; an unknown class is an error.
    static std::shared_ptr<DisplayObject> create(const std::string& className);
};

}  // namespace platform

#include "platform/display/DisplayObject.h"

template <class T>
void platform::Symbols::defineClass(const std::string& className) {
    defineClass(className, [] { return std::static_pointer_cast<DisplayObject>(make<T>()); });
}
