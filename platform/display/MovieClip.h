#pragma once
// A timeline clip: frames from 1, a playhead that advances once per frame while playing, frame
// scripts, and child instances that the timeline creates and removes as frames are entered.
#include "platform/display/Shapes.h"
#include "platform/display/Symbol.h"

#include <functional>
#include <map>
#include <unordered_map>

namespace platform {

class MovieClip : public Sprite {
public:
    // A clip of one empty frame.
    MovieClip();
    // A clip playing the art of the named symbol (one empty frame when there is none).
    explicit MovieClip(const std::string& symbolName);

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const;
    bool isPlaying() const { return playing_; }
    void play() { setPlaying(true); }
    void stop() { setPlaying(false); }
    // Frames outside 1..totalFrames are clamped. Entering a frame runs its script at once;
    // gotoAndStop on the current frame does nothing, gotoAndPlay runs the script again.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void nextFrame();
    void prevFrame();

    // Script for a 0-based frame index; it runs every time the playhead enters that frame.
    void addFrameScript(int index, std::function<void()> script);

    // Binds a field to the timeline instance of that name: set when it is created, cleared when
    // the timeline removes it. The field keeps the object when code moves it elsewhere.
    template <class T>
    void bind(const std::string& name, std::shared_ptr<T>& field) {
        bindings_[name] = Binding{
            [&field](const std::shared_ptr<DisplayObject>& o) {
                field = std::dynamic_pointer_cast<T>(o);
            },
            [&field]() -> const DisplayObject* { return field.get(); }};
    }

    const SymbolDef* symbol() const { return def_.get(); }
    // The art drawn on the current frame, or null.
    const Graphics* frameDrawing() const;

    Rectangle localBounds() const override;
    bool hitsOwnContent(Point p) const override;

    void constructed() override;
    // One natural advance of the playhead (wraps from the last frame to 1).
    void advance();

private:
    void setPlaying(bool on);
    void enterFrame(int frame);
    void syncTimeline();
    void applyProps(DisplayObject& o, const Props& p);
    void insertByDepth(const std::shared_ptr<DisplayObject>& o, int depth);
    void unbind(const std::string& name, const DisplayObject* o);

    std::shared_ptr<const SymbolDef> def_;  // shared with the symbol table
    int currentFrame_ = 0;
    bool playing_ = true;
    int gotoDepth_ = 0;
    std::map<int, std::function<void()>> scripts_;
    struct Binding {
        std::function<void(const std::shared_ptr<DisplayObject>&)> set;
        std::function<const DisplayObject*()> get;
    };
    std::unordered_map<std::string, Binding> bindings_;
    // Timeline instances alive now, by placement index.
    std::map<size_t, std::shared_ptr<DisplayObject>> instances_;
    std::map<const DisplayObject*, int> instanceDepth_;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
