#include "ui/GenerateCellsFromData.h"

#include "engine/assets/Prefabs.h"

eng::GameObject* GenerateCellsFromData::Copy(eng::GameObject* templateCell, eng::GameObject* parent,
                                             std::string_view cellType) {
    if (copyCell) return copyCell(templateCell, parent, cellType);
    std::string key(cellType);
    for (UI* ui : templateCell->GetComponents<UI>())
        if (!ui->PoolKey().empty()) {
            key = ui->PoolKey();
            break;
        }
    if (!eng::Prefabs::GetTemplate(key)) {
        eng::Log::ErrorF("[GenerateCellsFromData] cannot copy '{}': there is no template '{}'",
                         templateCell->GetName(), key);
        return nullptr;
    }
    return eng::Prefabs::Instantiate(key, parent);
}
