#pragma once
// A picker whose behaviour is given by functions: how its list follows a new left choice, what
// OK and None write. The members of the picker families are built from it.
#include <functional>

#include "zelq/pickers/PickerCore.h"

namespace zelq::pickers {

class TListPicker : public TPicker {
  Q_OBJECT
public:
  using TAction = std::function<bool(TListPicker&)>;
  TListPicker(TPickerContext iContext, TPickerLook iLook, model::TInspectorTarget iObject)
      : TPicker(iContext, std::move(iLook)), FObject(std::move(iObject)) {}
  // The object the picker writes.
  const model::TInspectorTarget& Object() const { return FObject; }
  std::function<void(TListPicker&)> Refill;
  TAction OnAccept, OnNone;
  bool RefuseWith(const QString& iMessage) { return Refuse(iMessage); }
  static QString Translated(const QString& iText) { return Tr(iText); }
  void SetLook(TPickerLook iLook) { ReplaceLook(std::move(iLook)); }

protected:
  void RefillList() override {
    if (Refill) Refill(*this);
  }
  bool DoAccept() override { return OnAccept ? OnAccept(*this) : true; }
  bool DoNone() override { return OnNone ? OnNone(*this) : true; }

private:
  model::TInspectorTarget FObject;
};

}  // namespace zelq::pickers
