#include <QAbstractItemModelTester>
#include <QApplication>
#include <QtTest>

#include "DataViews/DataInput.h"
#include "DataViews/DataWindows.h"
#include "DataViews/GridViews.h"
#include "DataViews/Spark.h"
#include "DataViews/Table.h"
#include "DataViews/Tree.h"
#include "DataViewsSupport.h"

using namespace zelq;
using namespace zelq::presenter;
using namespace zelq::presenter::testing;
using Lines = std::vector<std::string>;

namespace {

TReplyTable SalesReply() {
  return {{{"Region", "String"}, {"Amount", "Double"}},
          {{std::string("N=North"), 30.0}, {std::string("S=South"), 20.0}, {std::string("W=West"), 10.0}}};
}

struct TWorld {
  THost Host;
  std::unique_ptr<model::TFrame> Frame = NewPresenterFrame();
  template <class T>
  T* Make(const char* iClass) {
    return static_cast<T*>(Frame->CreateComponent(iClass, *Frame));
  }
};

}  // namespace

class DataViewsTest : public QObject {
  Q_OBJECT
private slots:
  void tableSendsTheExampleLines() {
    TWorld w;
    w.Host.Server.Answer("^CONSOLIDATE RECORDS$", SalesReply());
    auto* table = w.Make<TIntTable>("TIntTable");
    table->SetValue("Table", "Sales");
    table->AddColumn(client::fkDimension, client::fcSum, "Region", "");
    TIntTableColumn* amount = table->AddColumn(client::fkDouble, client::fcSum, "Amount", "");
    amount->SetValue("FieldSort", "soDesc");
    QVERIFY(w.Host.Server.Take().empty());
    table->SetValue("Active", true);
    const auto sent = w.Host.Server.Take();
    QCOMPARE(sent.size(), std::size_t(1));
    QCOMPARE(sent[0], (Lines{"CONSOLIDATE RECORDS", "TABLE=[Sales]", "MAXRECORDS=10000", "NULLS=True",
                             "GROUPSTOFILTERS=False", "THREADS=True", "DIMENSION=[Region].[Region].[]",
                             "SUM=[Amount].[Amount].[Default]", "SORT=[Amount].[Desc]", "UID=U1"}));
    QVERIFY(table->IsActive());
    QCOMPARE(table->View().RowCount(), 3);
    QCOMPARE(table->Model().index(0, 0).data().toString(), QString("North"));
    QCOMPARE(table->Model().index(0, 1).data().toString(), QString("30"));
    qDebug().noquote() << w.Frame->ToText();
  }
};

QTEST_MAIN(DataViewsTest)
#include "DataViewsTest.moc"
