#pragma once

#include <atomic>

namespace Vespra {

// Base of the material library's reference-counted objects; the last Release deletes.
class Counted {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

protected:
    virtual ~Counted() = default;

private:
    std::atomic<int> references{0};
};

}  // namespace Vespra
