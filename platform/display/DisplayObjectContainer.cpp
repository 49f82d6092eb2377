/*
 * Keeps an ordered list of shared child pointers, with each child's raw parent pointer and a name
 * index in step with it. Insertions go through addChildAt and removals through detach, so the
 * parent link, the advancing clip count, the name index and the childAdded or childRemoved hook
 * change together. Reordering methods touch the vector alone, since parent and names stay the
 * same. Lookups that promise a child throw when it is missing, while getChildByName returns null.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Others may still share a child after the container is gone, so its raw parent pointer must
    // not be left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    int n = numChildren();
    // addChildAt takes the child out before inserting, so a child already here must not count
    // itself: with three children the top index becomes 2.
    if (child && child->parent_ == this) --n;
    return addChildAt(std::move(child), n);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) throw std::invalid_argument("addChild: child is null");
    // The walk starts at this container and climbs its ancestors, since a cycle would make parent
    // walks such as contains() endless. It runs before anything changes.
    for (DisplayObject* p = this; p; p = p->parent_)
        if (p == child.get()) throw std::invalid_argument("addChild: an object cannot contain itself");
    if (child->parent_) child->parent_->removeChild(child.get());
    // Clamping must follow the removal, which shortens the list when the child was already here.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    if (child->advancingClips_) countAdvancing(child->advancingClips_);
    indexName(child.get());
    childAdded(child.get());
    return child;
}

void DisplayObjectContainer::detach(size_t index) {
    // This copy keeps the child alive through the hook below, even if the vector held the last
    // reference.
    auto child = children_[index];
    children_.erase(children_.begin() + long(index));
    child->parent_ = nullptr;
    if (child->advancingClips_) countAdvancing(-child->advancingClips_);
    unindexName(child.get(), child->name());
    childRemoved(child.get());
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            auto keep = children_[i];
            detach(i);
            return keep;
        }
    }
    throw std::invalid_argument("removeChild: the object is not a child of the caller");
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
    return removeChild(child.get());
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: bad index");
    auto keep = children_[size_t(index)];
    detach(size_t(index));
    return keep;
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) detach(children_.size() - 1);
}

bool DisplayObjectContainer::contains(const DisplayObject* o) const {
    // The walk begins at the object itself, so a container contains itself.
    for (; o; o = o->parent()) if (o == this) return true;
    return false;
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("getChildAt: bad index");
    return children_[size_t(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    // A name found in the index has at least one holder, because unindexName drops emptied
    // entries. Unnamed children are not indexed, so an empty name gives null.
    if (it->second.size() == 1) return it->second.front()->shared_from_this();
    for (auto& c : children_)  // several of that name: the first in index order
        if (c->name() == name) return c;
    return nullptr;
}

DisplayObjectPtr DisplayObjectContainer::requireChild(const std::string& name) const {
    auto c = getChildByName(name);
    if (!c) throw std::runtime_error("no child named \"" + name + "\" in \"" + this->name() + "\"");
    return c;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    throw std::invalid_argument("getChildIndex: the object is not a child of the caller");
}

void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
    int from = getChildIndex(child.get());
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: bad index");
    if (from == index) return;
    // The index means the position after removal. Moving A to 2 in A B C D first leaves B C D,
    // then gives B C A D.
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
}

void DisplayObjectContainer::moveToBottom(const std::vector<DisplayObjectPtr>& inOrder) {
    // Everything is checked before the list is touched, so a throw leaves the order as it was.
    // Sorting the raw pointers puts duplicates side by side and allows the binary search below.
    std::vector<const DisplayObject*> moved;
    moved.reserve(inOrder.size());
    for (const auto& c : inOrder) {
        if (!c || c->parent_ != this)
            throw std::invalid_argument("moveToBottom: the object is not a child of the caller");
        moved.push_back(c.get());
    }
    std::sort(moved.begin(), moved.end());
    if (std::adjacent_find(moved.begin(), moved.end()) != moved.end())
        throw std::invalid_argument("moveToBottom: a child is given twice");
    std::vector<DisplayObjectPtr> order(inOrder);
    order.reserve(children_.size());
    // With children A B C D and C, A given, the order starts as C A and then takes B and D. Moving
    // leaves nulls in children_, which the assignment after the loop replaces. The reserved space
    // is exactly enough, so no push_back reallocates midway.
    for (auto& c : children_)
        if (!std::binary_search(moved.begin(), moved.end(), c.get())) order.push_back(std::move(c));
    children_ = std::move(order);
}

void DisplayObjectContainer::swapChildren(const DisplayObjectPtr& a, const DisplayObjectPtr& b) {
    int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
    std::swap(children_[size_t(ia)], children_[size_t(ib)]);
}

void DisplayObjectContainer::childRenamed(DisplayObject* child, const std::string& oldName) {
    // The child must already carry its new name, because indexName reads it from the child while
    // the old one has to be passed in.
    unindexName(child, oldName);
    indexName(child);
}

void DisplayObjectContainer::indexName(DisplayObject* child) {
    if (!child->name().empty()) byName_[child->name()].push_back(child);
}

void DisplayObjectContainer::unindexName(DisplayObject* child, const std::string& name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    std::erase(it->second, child);
    if (it->second.empty()) byName_.erase(it);
}

Rectangle DisplayObjectContainer::localBounds() const {
    Rectangle r;
    for (auto& c : children_) {
        // A child reports bounds in its own coordinates, and its transform maps them into this
        // container's before they are joined.
        Rectangle b = c->localBounds();
        if (b.isEmpty()) continue;
        r = r.united(c->transform().transformBounds(b));
    }
    return r;
}

}  // namespace platform
