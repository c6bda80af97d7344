#pragma once
// What both programs' value tests share: a worksheet with a value over a scripted server
// (Revenue summed, Customer counted as Customers, the table Sales), replies whose fields carry
// the items' captions, the requests sent as joined lines, an item changed through the value's
// setter, the share of a picture's pixels in a colour, and the checks both values pass alike.
#include <QDir>
#include <QImage>
#include <QtTest>
#include <memory>

#include "ScriptedServer.h"
#include "zelq/client/DataLines.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"
#include "zelq/widgets/WorksheetView.h"

namespace zelq::components::test {

template <class TValue>
struct TValueWorld {
  filters::test::TScriptedServer Server;
  std::unique_ptr<model::TFrame> Frame;
  model::TRecordingDesignHost Host;
  TValue* Value = nullptr;

  explicit TValueWorld(std::unique_ptr<model::TFrame> iFrame) : Frame(std::move(iFrame)) {
    Frame->SetName("Frame_1");
    Value = static_cast<TValue*>(Frame->CreateComponent("TIntValue", *Frame));
    Value->Init(Host);
    Value->SetValue("Table", "Sales");
    Value->AddValue(client::fkDouble, client::fcSum, "Revenue", "");
    Value->AddValue(client::fkDouble, client::fcCountItems, "Customer", "Customers");
    Server.Answer("CONSOLIDATE RECORDS", Reply({"12345.4", "7"}));
  }
  // One number field per value, named as the server names them: by the items' captions.
  static filters::test::TScriptedTable Reply(const std::vector<std::string>& iValues, int iRecords = 1) {
    static const std::vector<std::string> names{"Revenue", "Customers", "Best", "Worst", "Margin"};
    filters::test::TScriptedTable t;
    for (std::size_t i = 0; i < iValues.size(); ++i)
      t.Fields.push_back((i < names.size() ? names[i] : "F" + std::to_string(i)) + ":Double");
    for (int r = 0; r < iRecords; ++r) t.Records.push_back(iValues);
    return t;
  }
  // The requests since the last call, each its lines joined by "|".
  QStringList Sent() { return Server.TakeJoined(); }
  // The worksheet's text with its items' UIDs numbered (V0…01, V0…02, …), as a golden file holds it.
  QString NumberedText() const {
    QString text = Frame->ToText();
    int n = 0;
    for (const QVariant& v : Value->Values())
      text.replace(v.toMap().value("UID").toString(), QString("V%1").arg(++n, 31, 10, QChar('0')));
    return text;
  }
  void SetItem(int iIndex, const QString& iName, const QVariant& iValue) {
    QVariantList items = Value->Values();
    QVariantMap item = items[iIndex].toMap();
    item[iName] = iValue;
    items[iIndex] = item;
    Value->SetValue("Values", items);
  }
};

// The golden text read into iBack (a new worksheet of the program) writes itself again unchanged.
inline void CheckReadsBack(const QString& iGolden, model::TFrame& iBack) {
  iBack.SetName("Frame_1");
  QVERIFY(iBack.FromText(iGolden));
  QCOMPARE(iBack.ToText(), iGolden);
}

inline QString ShotDir() {
  QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir;
}

// The share of the rectangle's pixels in the colour (a few shades of antialiasing allowed).
inline double Share(const QImage& iImage, const QRect& iRect, const QColor& iColor) {
  int hits = 0, all = 0;
  for (int y = iRect.top(); y <= iRect.bottom(); ++y)
    for (int x = iRect.left(); x <= iRect.right(); ++x) {
      const QColor c = iImage.pixelColor(x, y);
      ++all;
      if (std::abs(c.red() - iColor.red()) < 8 && std::abs(c.green() - iColor.green()) < 8 &&
          std::abs(c.blue() - iColor.blue()) < 8)
        ++hits;
    }
  return all ? double(hits) / all : 0;
}

// The inspector's Value and ColorValue rows open the program's chooser of the items' captions.
template <class TValue>
void CheckCaptionRows(TValueWorld<TValue>& w, const widgets::TGuiRegistry& iGui, const QString& iEditor) {
  for (const char* name : {"Value", "ColorValue"}) {
    const model::TPropertyInfo* info = w.Value->Class().Find(name);
    QVERIFY(info);
    const widgets::TEditorRow* row = iGui.FindEditor(w.Value->Class(), *info);
    QVERIFY2(row && row->Editor == iEditor && row->Open, name);
  }
}

// After the drop the table and field pickers run; the last item picked names the header and the
// shown item. A cancelled table picker ends it there.
template <class TValue>
void CheckAfterDrop(TValueWorld<TValue>& w) {
  struct THost : model::TRecordingDesignHost {
    bool Table = true;
    bool OpenEditorWindow(const QString& iEditor, model::TComponent& iComponent) override {
      model::TRecordingDesignHost::OpenEditorWindow(iEditor, iComponent);
      if (iEditor == "TEditorFieldReferenceForm")
        static_cast<TValue&>(iComponent).AddValue(client::fkDouble, client::fcSum, "Units", "");
      return iEditor != "TEditorTableReferenceForm" || Table;
    }
  };
  THost host;
  w.Value->AfterDrop(host, false);
  QCOMPARE(host.Editors, (QStringList{"TEditorTableReferenceForm:" + w.Value->Name(),
                                      "TEditorFieldReferenceForm:" + w.Value->Name()}));
  QCOMPARE(w.Value->Value("Header").toString(), QString("Units"));
  QCOMPARE(w.Value->Value("Value").toString(), QString("Units"));
  QCOMPARE(w.Value->Value("ColorValue").toString(), QString());
  host.Table = false;
  host.Editors.clear();
  w.Value->AfterDrop(host, false);
  QCOMPARE(host.Editors.size(), 1);
  QCOMPARE(w.Value->Values().size(), 3);
}

}  // namespace zelq::components::test
