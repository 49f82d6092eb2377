#pragma once
// A display object with ordered children; child order is drawing order (last on top).
#include "platform/display/DisplayObject.h"

#include <unordered_map>

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() : DisplayObject(Kind::Container) {}
    ~DisplayObjectContainer() override;

    int numChildren() const { return int(children_.size()); }
    // Adding a child that is already here moves it to the top; one with another parent is moved.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    bool contains(const DisplayObject* o) const;
    DisplayObjectPtr getChildAt(int index) const;
    // The first child of that name in index order, or null. Constant time unless several
    // children share the name.
    DisplayObjectPtr getChildByName(const std::string& name) const;
    template <class T>
    std::shared_ptr<T> child(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // Like getChildByName, but a missing child is an error.
    DisplayObjectPtr requireChild(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    // Removes the child, then inserts it at `index`; the children between shift by one.
    void setChildIndex(const DisplayObjectPtr& child, int index);
    // Moves these distinct children, in this order, to the indexes 0..n-1; the others keep their
    // order above them. The same as setChildIndex(inOrder[i], i) for each i in turn, in one pass.
    void moveToBottom(const std::vector<DisplayObjectPtr>& inOrder);
    void swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b);
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Rectangle localBounds() const override;
    bool isInteractive() const override { return true; }

    // Name index upkeep when a child is renamed.
    void childRenamed(DisplayObject* child, const std::string& oldName);

protected:
    explicit DisplayObjectContainer(Kind kind) : DisplayObject(kind) {}
    virtual void childAdded(DisplayObject*) {}
    virtual void childRemoved(DisplayObject*) {}

private:
    void detach(size_t index);
    void indexName(DisplayObject* child);
    void unindexName(DisplayObject* child, const std::string& name);
    std::vector<DisplayObjectPtr> children_;
    // Name -> the children of that name, in no particular order.
    std::unordered_map<std::string, std::vector<DisplayObject*>> byName_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace platform
