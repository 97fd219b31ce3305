#include "engine/core/CloneMap.h"

#include "engine/core/Registry.h"

namespace engine {

void CloneMap::CopyFields(const ClassInfo& info, void* self, const void* source) const {
    // Walk both objects' class chains in step, so each field sees its declaring class.
    for (const ClassInfo* c = &info; c; c = c->base) {
        for (const FieldInfo& f : c->fields)
            f.copy(self, source, *this);
        if (!c->base || !c->toBase) break;
        self = c->toBase(self);
        source = c->toBase(const_cast<void*>(source));
    }
}

void CloneMap::CopyRecord(std::type_index type, void* record, const void* source) const {
    if (const ClassInfo* info = Registry::Find(type)) CopyFields(*info, record, source);
}

} // namespace engine
