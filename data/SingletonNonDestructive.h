#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace singleton_detail {
// The type's own name without namespaces ("GameDataAccessor").
std::string TypeName(const std::type_info& type);
// Logs "Instance for <name> not found!".
void ReportMissing(const std::string& typeName);
}  // namespace singleton_detail

// The base of a component that lives across scene loads and is reached through Instance.
// The instance is recorded by the first lookup only: a copy woken after that lookup destroys
// itself, a copy woken before any lookup stays.
template <class T>
class SingletonNonDestructive : public engine::Behaviour {
 public:
  // The recorded instance; the first active one in the loaded scenes on first use, else none
  // (logged).
  static T* Instance() {
    if (!instance) instance = engine::FindObjectOfType<T>();
    if (!instance) singleton_detail::ReportMissing(singleton_detail::TypeName(typeid(T)));
    return instance.get();
  }

 protected:
  // The creation hook: a copy beside a recorded instance removes its object, anything else
  // survives scene loads. It never records itself.
  void Awake() override {
    T* recorded = instance.get();
    if (recorded && recorded != this) {
      engine::Destroy(gameObject());
      return;
    }
    engine::DontDestroyOnLoad(gameObject());
  }

 private:
  static inline engine::Ref<T> instance;
};
