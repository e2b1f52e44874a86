/*
 * Checks, when a step asset is enabled, that no other step class holds its order; the claims live
 * in one process-wide map.
 */
#include "frame/boot/ProjectWorkflowSO.h"

#include "engine/base/Log.h"

std::map<uint8_t, std::string>& ProjectWorkflowSO::RegisteredOrders() {
    static std::map<uint8_t, std::string> orders;
    return orders;
}

void ProjectWorkflowSO::OnEnable() {
    CheckRequiredAttribute();
    const std::string className(ClassName());
    std::optional<WorkflowAttribute> attribute = Workflow();
    if (!attribute) {
        eng::Log::ErrorF("[{}] WorkflowAttribute가 클래스에 정의되어 있지 않습니다.", className);
        return;
    }
    auto& orders = RegisteredOrders();
    auto it = orders.find(attribute->Order);
    if (it != orders.end()) {
        // The same class may be enabled repeatedly. If one class holds order 3 and another brings
        // 3, the second is logged and the first claim stays.
        if (it->second != className)
            eng::Log::ErrorF(
                "[{}] Order {}는 이미 {}에서 사용 중입니다. 중복된 Order 값은 허용되지 않습니다.", className,
                int(attribute->Order), it->second);
        return;
    }
    orders[attribute->Order] = className;
    eng::Log::InfoF("[{}] Order {} 등록 완료", className, int(attribute->Order));
}
