/*
 * Writes the create, select and delete records for pens, brushes and fonts. Select looks for an
 * equal recipe among the objects its kind has created, makes one if there is none, and leaves it
 * to SelectHandle to write a record only when the selection changes.
 */
#include "emf/recorder/gdi_object_selector.h"

#include "emf/recorder/emf_document.h"
#include "emf/recorder/emf_record_builder.h"

#include <algorithm>

using namespace platform;

namespace emf {

namespace {

constexpr uint32_t StockObjectFlag = 0x80000000;

std::vector<uint8_t> HandleRecord(EmfRecordType type, uint32_t handle) {
    EmfRecordBuilder record(type);
    record.U32(handle);
    return std::move(record).Finish();
}

} // namespace

void GdiObjectSelector::Select(const GdiObjectRecipe& recipe) {
    Kind& kind = m_kinds[size_t(recipe.kind)];
    // Stock objects exist in every device context, so they take no place in the cache and are
    // never created or deleted.
    if (recipe.IsStock()) {
        SelectHandle(kind, StockObjectFlag | recipe.stockIndex);
        return;
    }
    ++m_clock;
    auto found = std::find_if(kind.created.begin(), kind.created.end(),
                              [&](const Created& created) { return created.recipe == recipe; });
    if (found != kind.created.end()) {
        found->lastUse = m_clock;
        SelectHandle(kind, found->handle);
        return;
    }
    // Room is made before the new object is added, so a kind does not grow past its limit.
    if (kind.created.size() >= ObjectsPerKind)
        DeleteLeastRecentlyUsed(kind);
    const uint32_t handle = Create(recipe);
    kind.created.push_back({recipe, handle, m_clock});
    SelectHandle(kind, handle);
}

void GdiObjectSelector::SelectHandle(Kind& kind, uint32_t handle) {
    if (kind.selected == handle)
        return;
    m_document.Append(HandleRecord(EmfRecordType::SelectObject, handle));
    kind.selected = handle;
}

void GdiObjectSelector::DeleteLeastRecentlyUsed(Kind& kind) {
    auto victim = kind.created.end();
    // The selected object is passed over because GDI must not delete an object still in use by the
    // device context. With last uses 5, 2, 9 and 7 and the second selected, the first goes.
    for (auto it = kind.created.begin(); it != kind.created.end(); ++it)
        if (it->handle != kind.selected && (victim == kind.created.end() || it->lastUse < victim->lastUse))
            victim = it;
    if (victim == kind.created.end())
        return;
    m_document.Append(HandleRecord(EmfRecordType::DeleteObject, victim->handle));
    // The handle is given back only after the delete record that still names it.
    m_document.ReleaseHandle(victim->handle);
    kind.created.erase(victim);
}

uint32_t GdiObjectSelector::Create(const GdiObjectRecipe& recipe) {
    const uint32_t handle = m_document.AllocateHandle();
    EmfRecordBuilder record(recipe.createType);
    // The recipe's fields follow the handle directly, which is why recipes leave the handle out.
    record.U32(handle).Bytes(recipe.fields);
    m_document.Append(std::move(record).Finish());
    return handle;
}

} // namespace emf
