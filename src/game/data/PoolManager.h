#pragma once
// A pool of reusable object instances configured by the Shared text's
// "Pooling" set. Idle instances hang below an inactive "PoolObjects" object.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace wk {
class Object;
class Transform;
}  // namespace wk

namespace wk::game {

class PoolManager {
public:
    PoolManager();

    Object* GetObject(const std::string& anObjectName, bool anAllowCreation);
    void ReturnToPool(Object* anInstance);
    void TestIntegrity();

    size_t FreeCount(const std::string& aPool) const;
    size_t UsedCount(const std::string& aPool) const;

private:
    Object* pCreate(const std::string& aPool);
    bool pInContainer(Object* anObject) const;

    // Pool name -> the template path its instances are made from.
    std::map<std::string, std::string> pObjectNameToResource;
    std::map<std::string, std::vector<Ref<Object>>> pFreePoolObjects;
    std::map<std::string, std::vector<Ref<Object>>> pUsedPoolObjects;
    std::map<const Object*, std::string> pObjectToPoolName;
    int pDefaultPoolSize = 1;
    Ref<Object> pContainer;
};

}  // namespace wk::game
