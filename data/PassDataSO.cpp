/*
 * Sorts loaded pass steps into one list per pass type. Lists only grow until Clear empties them,
 * so loading again without Clear would append the steps a second time.
 */
#include "data/PassDataSO.h"

void PassDataSO::Clear() {
    attendancePass.clear();
    levelPass.clear();
    mergePass.clear();
    orderPass.clear();
}

void PassDataSO::AddItem(std::shared_ptr<ICsvGenerate> item) {
    auto row = std::dynamic_pointer_cast<PassProperty>(item);
    if (!row) return;
    switch (row->type) {
    case PassType::Attendance:
        attendancePass.push_back(row);
        break;
    case PassType::Level:
        levelPass.push_back(row);
        break;
    case PassType::Merge:
        mergePass.push_back(row);
        break;
    case PassType::Order:
        orderPass.push_back(row);
        break;
    default:
        break;
    }
}
