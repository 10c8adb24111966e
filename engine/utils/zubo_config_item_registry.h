#pragma once

#include <list>

namespace zubo::utils {

class XmlDocHandle;
class ZuboConfigItemBase;

// The one process-wide list of declared options, in registration order. It holds
// no ownership: options add themselves when built and leave when destroyed.
class ZuboConfigItemRegistry {
public:
    using ItemList = std::list<ZuboConfigItemBase*>;

    // Built by the first option that registers, so it outlives every option.
    static ZuboConfigItemRegistry& Instance();

    void Register(ZuboConfigItemBase* item);
    void Unregister(ZuboConfigItemBase* item);
    // Lets every option read its value; a key the document lacks keeps its value.
    void LoadAll(const XmlDocHandle& config);

    ItemList::const_iterator Begin() const { return items_.begin(); }
    ItemList::const_iterator End() const { return items_.end(); }

private:
    ZuboConfigItemRegistry() = default;
    ZuboConfigItemRegistry(const ZuboConfigItemRegistry&) = delete;
    ZuboConfigItemRegistry& operator=(const ZuboConfigItemRegistry&) = delete;

    ItemList items_;
};

}  // namespace zubo::utils
