/*
 * Stores the sheets of a workbook and keeps the results of their formulas up to date. An edit
 * registers a formula under the cells and areas it reads, marks it and its readers dirty, and
 * Recalculate then evaluates the dirty ones, precedents first, with TEvaluation walking each
 * parsed tree. Inserting, deleting or removing a sheet rewrites the references and rebuilds that
 * dependency graph from scratch. The graph and the dirty list hold raw pointers to formula cells,
 * so a cell has to leave both before it is destroyed. Conditional formats are evaluated on demand
 * by the same evaluator.
 */
#include "zelq/sheet/Workbook.h"

#include <algorithm>
#include <cmath>

namespace zelq::sheet {

// Clean means Result is current, Dirty that the cell waits for evaluation, and Visiting that it
// sits on the stack of Evaluate. Meeting a Visiting cell again is how a cycle is noticed.
enum class TState : std::uint8_t { Clean, Dirty, Visiting };

// One parsed formula for a block of copies: each cell of the block reads it moved by its own
// offset, so filling a column costs no tree per cell.
struct TSharedFormula {
  TFormula Formula;  // as its cell at offset 0 reads it
  // The sheet id may be kOwnSheet, which each reading cell replaces with its own sheet, and the
  // areas are those of offset 0.
  std::vector<std::pair<std::int32_t, TArea>> References;
  bool UsesNames = false;
  bool Volatile = false;
};

// The calculation side of one cell. It lives on the heap behind its TCellData, so its address
// holds while the entries of a column move, and the dependency lists can point at it.
struct TFormulaCell {
  TFormula Formula;  // the cell's own; empty while it reads a shared one
  std::shared_ptr<const TSharedFormula> Shared;
  TCell Offset;  // rows and columns from the shared formula's cell
  std::int32_t SheetId = 0;
  TCell Host;
  TValue Result;
  TState State = TState::Clean;
  bool Cyclic = false;
  bool Volatile = false;
  bool UsesNames = false;
  // Index of the cell's frame while it is on the stack of Evaluate, and -1 once its result is
  // stored.
  std::int32_t StackIndex = -1;
  // Sheet id and area of what it reads; a cell of a shared block keeps only those of its names
  // here, its references being the block's moved by the offset.
  std::vector<std::pair<std::int32_t, TArea>> Precedents;

  // The tree as stored. For a shared cell it reads as at offset 0, so whoever evaluates it must
  // apply Offset as well.
  const TFormula& Tree() const { return Shared ? Shared->Formula : Formula; }
  // Builds a moved copy of the tree for a shared cell, which costs an allocation per call.
  // Evaluation uses Tree with the offset instead.
  TFormula Own() const { return Shared ? Shared->Formula.Shifted(Offset.Row, Offset.Column) : Formula; }
  // Gives the visitor the areas this cell really reads, with kOwnSheet resolved. A shared
  // reference that the offset pushes off the sheet is skipped, since it evaluates to #REF! and
  // depends on no cell. Register, Unregister and Evaluate all go through here and so agree on the
  // same areas.
  template <typename F>
  void ForEachPrecedent(F&& iVisit) const {
    if (Shared) {
      for (auto [sheetId, area] : Shared->References)
        if (ShiftArea(area, Offset.Row, Offset.Column)) iVisit(sheetId == kOwnSheet ? SheetId : sheetId, area);
    }
    for (const auto& [sheetId, area] : Precedents) iVisit(sheetId, area);
  }
  // The cell takes a formula of its own: it is about to be rewritten alone.
  void Detach() {
    if (!Shared) return;
    // The areas and the moved tree are taken while Shared and Offset are still set, since both are
    // derived from them. The cell visits the same areas before and after, so its entries in the
    // dependency lists stay valid and Unregister can still find them.
    std::vector<std::pair<std::int32_t, TArea>> all;
    ForEachPrecedent([&](std::int32_t sheetId, const TArea& area) { all.emplace_back(sheetId, area); });
    Precedents = std::move(all);
    Formula = Own();
    Shared.reset();
    Offset = TCell{};
  }
};

namespace {

constexpr std::int32_t kNarrowArea = 64;  // wider areas are kept in one list of their own

// Packs a position into one key: 14 bits of column, 20 bits of row, and the sheet id above them.
// Sheet 1, row 2, column 3 gives 2^34 + 2 * 16384 + 3 = 17179901955. A row of 1048576 or a column
// of 16384 would spill into the next field and collide with another cell.
std::uint64_t CellKey(std::int32_t iSheetId, std::int32_t iRow, std::int32_t iColumn) {
  return (static_cast<std::uint64_t>(iSheetId) << 34) | (static_cast<std::uint64_t>(iRow) << 14) |
         static_cast<std::uint64_t>(iColumn);
}
// The same packing without the row, so sheet 1, column 3 gives 16387. It keys a map of its own, as
// its values may equal those of CellKey.
std::uint64_t ColumnKey(std::int32_t iSheetId, std::int32_t iColumn) {
  return (static_cast<std::uint64_t>(iSheetId) << 14) | static_cast<std::uint64_t>(iColumn);
}

std::string Trimmed(std::string_view iText) {
  while (!iText.empty() && (iText.front() == ' ' || iText.front() == '\t')) iText.remove_prefix(1);
  while (!iText.empty() && (iText.back() == ' ' || iText.back() == '\t')) iText.remove_suffix(1);
  return std::string(iText);
}

// Folds only the letters a to z. Other bytes must match exactly, so captions that differ in the
// case of an accented letter count as different.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Orders by bytes after folding a to z to upper case, and a text that is the start of another
// comes first: "ab" is less than "ABC". Folding upward puts "_" after the letters, and comparing
// as unsigned puts bytes above 127 after ASCII.
int CompareText(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Converts an operand for arithmetic: empty counts as 0, TRUE as 1, and text is parsed, so "5%"
// gives 0.05. On false, oError holds either the operand's own error or #VALUE! for text that is no
// number.
bool ToNumber(const TValue& iValue, double& oNumber, TValue& oError) {
  if (iValue.IsNumber()) {
    oNumber = iValue.Number();
    return true;
  }
  if (iValue.IsEmpty()) {
    oNumber = 0;
    return true;
  }
  if (iValue.IsLogical()) {
    oNumber = iValue.Logical() ? 1 : 0;
    return true;
  }
  if (iValue.IsError()) {
    oError = iValue;
    return false;
  }
  if (ParseNumber(iValue.Text(), oNumber)) return true;
  oError = TValue(TError::Value);
  return false;
}

// The order of the comparison operators: numbers before texts before logicals; an empty
// operand takes the other's kind.
int Compare(TValue a, TValue b) {
  // Errors have no rank here and would fall through to the logical branch, so the callers return
  // or skip them first. The operands are taken by value because an empty one is replaced: a blank
  // equals 0, "" and FALSE, depending on what it is compared with.
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsEmpty()) a = b.IsNumber() ? TValue(0.0) : b.IsText() ? TValue(std::string()) : TValue(false);
  if (b.IsEmpty()) b = a.IsNumber() ? TValue(0.0) : a.IsText() ? TValue(std::string()) : TValue(false);
  const auto rank = [](const TValue& v) { return v.IsNumber() ? 0 : v.IsText() ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
  if (a.IsNumber()) return a.Number() < b.Number() ? -1 : a.Number() > b.Number() ? 1 : 0;
  if (a.IsText()) return CompareText(a.Text(), b.Text());
  return a.Logical() == b.Logical() ? 0 : (a.Logical() ? 1 : -1);
}

}  // namespace

// Working memory for one depth of Evaluate. All frames share Pending, each owning the slice from
// Begin to End. With a first frame at [0, 3), a precedent entered from it that has two dirty
// precedents gets [3, 5), and finishing it cuts the list back to 3.
struct TEvaluationStacks {
  struct TFrame {
    TFormulaCell* Cell;
    std::size_t Begin, Next, End;  // its dirty precedents in pending
  };
  std::vector<TFrame> Frames;
  std::vector<TFormulaCell*> Pending;
};

namespace {

// Lowers the depth counter on every way out of the scope, early returns and exceptions included,
// so the next call at that depth finds the same scratch lists.
struct TDepthGuard {
  std::size_t& Depth;
  ~TDepthGuard() { --Depth; }
};

}  // namespace

// One formula's evaluation: the context the functions read the workbook through.
class TEvaluation final : public TCallContext {
public:
  // The offset is passed only for a shared formula. With the default offset FMoved is false and
  // references are read as they stand.
  TEvaluation(const TWorkbook& iBook, std::int32_t iSheet, TCell iHost, TCell iOffset = TCell{})
      : FBook(iBook), FSheet(iSheet), FHost(iHost), FOffset(iOffset), FMoved(iOffset.Row != 0 || iOffset.Column != 0) {}

  TValue CellValue(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const override {
    if (iSheet < 0 || iSheet >= FBook.SheetCount()) return TValue(TError::Ref);
    const TCellData* data = FBook.Sheet(iSheet).Find(iRow, iColumn);
    if (!data) return TValue();
    // The result is read only after Settle, since a dirty cell still holds the value of the
    // previous calculation.
    if (data->Formula) Settle(data->Formula.get());
    return data->Formula ? data->Formula->Result : data->Value;
  }
  void ForEachCell(std::int32_t iSheet, const TArea& iArea,
                   const std::function<void(std::int32_t, std::int32_t, const TValue&)>& iVisit) const override {
    if (iSheet < 0 || iSheet >= FBook.SheetCount()) return;
    FBook.Sheet(iSheet).ForEach(iArea, [&](std::int32_t r, std::int32_t c, const TCellData& d) {
      if (d.Formula) Settle(d.Formula.get());
      const TValue& v = d.Formula ? d.Formula->Result : d.Value;
      // Cells stored only for their style have an empty value and are skipped, like positions with
      // no cell at all. A visitor therefore can't count blanks from its calls and has to derive
      // them from the size of the area.
      if (!v.IsEmpty()) iVisit(r, c, v);
    });
  }
  // Cuts the far edges of an area to the cells in use, so a whole-column reference over ten filled
  // rows costs ten steps. Top and Left stay, which keeps positions counted from the area's corner
  // valid. The result may have no rows, and callers must accept Bottom below Top.
  TArea UsedPart(std::int32_t iSheet, const TArea& iArea) const override {
    TArea area = iArea;
    if (iSheet < 0 || iSheet >= FBook.SheetCount()) return area;
    const auto used = FBook.Sheet(iSheet).UsedArea();
    if (!used) {
      // An empty sheet gives an area with no rows, so a loop from Top to Bottom runs zero times.
      area.Bottom = area.Top - 1;
      return area;
    }
    area.Bottom = std::min(area.Bottom, used->Bottom);
    area.Right = std::min(area.Right, used->Right);
    return area;
  }
  std::string FormulaText(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const override {
    if (iSheet < 0 || iSheet >= FBook.SheetCount()) return std::string();
    return FBook.FormulaText(iSheet, iRow, iColumn);
  }
  // Reads a reference out of text by parsing it as a formula at the host cell. The root must
  // itself be a reference, so a calculation, a name or a bracketed reference is refused, and oArea
  // is written only on success.
  bool ReadReference(std::string_view iText, bool iR1C1, TOperand& oArea) const override {
    TFormulaContext context = FBook.Context(FSheet, FHost);
    context.R1C1 = iR1C1;
    TFormula formula;
    if (!TFormula::Parse(iText, context, formula)) return false;
    const TNode& root = formula.Root();
    if (root.Kind != TNodeKind::Reference) return false;
    const std::int32_t sheet = root.SheetId == kOwnSheet ? FSheet : FBook.SheetIndexOfId(root.SheetId);
    if (sheet < 0) return false;
    oArea = TOperand();
    oArea.IsArea = true;
    oArea.Sheet = sheet;
    oArea.Area = root.Area;
    return true;
  }
  TCell Host() const override { return FHost; }
  std::int32_t HostSheet() const override { return FSheet; }
  double Now() const override { return FBook.NowSerial; }

  // Evaluates a node recursively. References and names come back as areas without reading any
  // cell, so that functions can take them whole. Operators reduce their operands with Scalar.
  TOperand Eval(const TNode& iNode) {
    TOperand result;
    switch (iNode.Kind) {
      case TNodeKind::Literal: result.Value = iNode.Literal; return result;
      case TNodeKind::Missing: result.Missing = true; return result;
      case TNodeKind::Paren: return Eval(iNode.Children[0]);
      case TNodeKind::Reference: {
        const std::int32_t sheet = iNode.SheetId == kOwnSheet ? FSheet : FBook.SheetIndexOfId(iNode.SheetId);
        if (sheet < 0) {
          result.Value = TValue(TError::Ref);
          return result;
        }
        result.Area = iNode.Area;
        // A target that the offset moves off the sheet gives #REF!, the same outcome as for a
        // formula written out at that cell.
        if (FMoved && !ShiftArea(result.Area, FOffset.Row, FOffset.Column)) {
          result.Value = TValue(TError::Ref);
          return result;
        }
        result.IsArea = true;
        result.Sheet = sheet;
        return result;
      }
      case TNodeKind::Name: {
        const TName* name = FindName(iNode.Name);
        if (!name) {
          result.Value = TValue(TError::Name);
          return result;
        }
        // For a name, unlike for a reference, kOwnSheet marks a lost target and gives #REF!. The
        // area of a name is not moved by the offset, because a name means the same cells for each
        // copy in a block.
        const std::int32_t sheet = name->SheetId == kOwnSheet ? -1 : FBook.SheetIndexOfId(name->SheetId);
        if (sheet < 0) {
          result.Value = TValue(TError::Ref);
          return result;
        }
        result.IsArea = true;
        result.Sheet = sheet;
        result.Area = name->Area;
        return result;
      }
      case TNodeKind::Unary: {
        // Any unary operator other than the two below still forces the conversion, so it turns the
        // text "5" into the number 5.
        TValue v = Scalar(Eval(iNode.Children[0]));
        double x = 0;
        TValue error;
        if (!ToNumber(v, x, error)) {
          result.Value = error;
          return result;
        }
        if (iNode.Operator == TOperator::Negate) x = -x;
        if (iNode.Operator == TOperator::Percent) x /= 100;
        result.Value = TValue(x);
        return result;
      }
      case TNodeKind::Binary: result.Value = Binary(iNode); return result;
      case TNodeKind::Call: return Call(iNode);
    }
    return result;
  }

private:
  // Static references are evaluated before the formula that reads them; a cell reached only
  // through OFFSET or INDIRECT may still be dirty, and is evaluated when it is read.
  void Settle(TFormulaCell* iCell) const {
    // Only Dirty cells are entered. A Visiting one is already on a stack, and starting it again
    // could recurse without end. The const_cast lets the const reading interface store results
    // that are due anyway.
    if (iCell->State == TState::Dirty) const_cast<TWorkbook&>(FBook).Evaluate(iCell);
  }

  // A name scoped to the host sheet wins over one scoped to the workbook, whatever their order in
  // the list. Register resolves names by the same preference; if the two differed, a formula would
  // be tied to one area and read another.
  const TName* FindName(const std::string& iName) const {
    const std::int32_t hostId = FBook.Sheet(FSheet).Id();
    const TName* global = nullptr;
    for (const TName& n : FBook.Names()) {
      if (!EqualNoCase(n.Caption, iName)) continue;
      if (n.ScopeSheetId == hostId) return &n;
      if (n.ScopeSheetId == kOwnSheet) global = &n;
    }
    return global;
  }

  TValue Binary(const TNode& iNode) {
    const TValue a = Scalar(Eval(iNode.Children[0]));
    const TValue b = Scalar(Eval(iNode.Children[1]));
    // Both sides are evaluated first and the left error wins, so #DIV/0! + #N/A gives #DIV/0!.
    // This also keeps errors away from Compare.
    if (a.IsError()) return a;
    if (b.IsError()) return b;
    switch (iNode.Operator) {
      case TOperator::Concat: return TValue(a.ToText() + b.ToText());
      case TOperator::Equal: return TValue(Compare(a, b) == 0);
      case TOperator::NotEqual: return TValue(Compare(a, b) != 0);
      case TOperator::Less: return TValue(Compare(a, b) < 0);
      case TOperator::LessEqual: return TValue(Compare(a, b) <= 0);
      case TOperator::Greater: return TValue(Compare(a, b) > 0);
      case TOperator::GreaterEqual: return TValue(Compare(a, b) >= 0);
      default: break;
    }
    double x = 0, y = 0;
    TValue error;
    if (!ToNumber(a, x, error) || !ToNumber(b, y, error)) return error;
    double r = 0;
    switch (iNode.Operator) {
      case TOperator::Add: r = x + y; break;
      case TOperator::Subtract: r = x - y; break;
      case TOperator::Multiply: r = x * y; break;
      case TOperator::Divide:
        if (y == 0) return TValue(TError::Div0);
        r = x / y;
        break;
      case TOperator::Power:
        // std::pow would return 1 for 0^0, so the case is caught before the call.
        if (x == 0 && y == 0) return TValue(TError::Num);
        r = std::pow(x, y);
        break;
      default: break;
    }
    // Catches overflow, as in 1E308 * 10, and the NaN of a negative base with a fractional
    // exponent. Infinity and NaN thus never leave this method as a number.
    if (!std::isfinite(r)) return TValue(TError::Num);
    return TValue(r);
  }

  TOperand Call(const TNode& iNode) {
    TOperand result;
    const TFunction* function = iNode.Function;
    // The node may carry its function already; if not, it is looked up by name at each call. An
    // entry with neither callback counts as unknown and gives #NAME?.
    if (!function) function = FBook.Functions().Find(iNode.Name);
    if (!function || (!function->Evaluate && !function->Reference)) {
      result.Value = TValue(TError::Name);
      return result;
    }
    const int count = static_cast<int>(iNode.Children.size());
    // A negative MaxArgs means there is no upper limit.
    if (count < function->MinArgs || (function->MaxArgs >= 0 && count > function->MaxArgs)) {
      result.Value = TValue(TError::Value);
      return result;
    }
    // Each depth of nested calls keeps one argument list: a column of calls allocates none.
    auto& lists = FBook.FArguments;
    // Nested calls in an argument run at the next depth and use the next list, so they can't
    // overwrite the arguments collected here. The lists belong to the workbook, so evaluation
    // changes shared state even through const methods and must not run on two threads at once.
    const std::size_t depth = FBook.FCallDepth++;
    const TDepthGuard guard{FBook.FCallDepth};
    if (lists.size() <= depth) lists.push_back(std::make_unique<std::vector<TOperand>>());
    // A nested call may grow the outer list and move its pointers, but the vector behind this
    // reference stays where it is.
    std::vector<TOperand>& args = *lists[depth];
    args.clear();
    for (const TNode& child : iNode.Children) args.push_back(Eval(child));
    // A Reference function returns its operand unreduced, so the result may be an area that an
    // enclosing function receives as such.
    if (function->Reference) return function->Reference(*function, args, *this);
    result.Value = function->Evaluate(*function, args, *this);
    return result;
  }

  const TWorkbook& FBook;
  std::int32_t FSheet;
  TCell FHost;
  TCell FOffset;  // a shared formula's references read moved by this
  bool FMoved;
};

// Sheets ---------------------------------------------------------------------------------------

TSheet::TSheet(std::int32_t iId, std::string iCaption) : FId(iId), FCaption(std::move(iCaption)) {}

// Relies on each column being sorted by row without duplicates, which Ensure keeps up. The result
// points into the column's vector and must not be held while cells are added or erased there.
const TCellData* TSheet::Find(std::int32_t iRow, std::int32_t iColumn) const {
  if (iColumn < 0 || iColumn >= static_cast<std::int32_t>(FColumnCells.size())) return nullptr;
  const auto& cells = FColumnCells[iColumn].Cells;
  // Filled columns run without gaps: the row's place is then its distance from the first.
  if (!cells.empty() && iRow >= cells.front().Row) {
    // For rows 5 to 9 without holes, row 7 is tried at index 2. With holes the row found there
    // differs and the binary search decides.
    const auto guess = static_cast<std::size_t>(iRow - cells.front().Row);
    if (guess < cells.size() && cells[guess].Row == iRow) return &cells[guess].Data;
  }
  auto it =
      std::lower_bound(cells.begin(), cells.end(), iRow, [](const TEntry& e, std::int32_t r) { return e.Row < r; });
  return it != cells.end() && it->Row == iRow ? &it->Data : nullptr;
}

TCellData* TSheet::FindMutable(std::int32_t iRow, std::int32_t iColumn) {
  return const_cast<TCellData*>(static_cast<const TSheet*>(this)->Find(iRow, iColumn));
}

TCellData& TSheet::Ensure(std::int32_t iRow, std::int32_t iColumn) {
  if (iColumn >= static_cast<std::int32_t>(FColumnCells.size())) FColumnCells.resize(iColumn + 1);
  auto& cells = FColumnCells[iColumn].Cells;
  // Rows added in ascending order are appended without a search, which is the common case when a
  // column is filled downward.
  if (cells.empty() || cells.back().Row < iRow) return cells.emplace_back(TEntry{iRow, TCellData{}}).Data;
  auto it =
      std::lower_bound(cells.begin(), cells.end(), iRow, [](const TEntry& e, std::int32_t r) { return e.Row < r; });
  if (it != cells.end() && it->Row == iRow) return it->Data;
  return cells.insert(it, TEntry{iRow, TCellData{}})->Data;
}

void TSheet::Erase(std::int32_t iRow, std::int32_t iColumn) {
  if (iColumn >= static_cast<std::int32_t>(FColumnCells.size())) return;
  auto& column = FColumnCells[iColumn];
  auto it = std::lower_bound(column.Cells.begin(), column.Cells.end(), iRow,
                             [](const TEntry& e, std::int32_t r) { return e.Row < r; });
  if (it == column.Cells.end() || it->Row != iRow) return;
  // Formulas counts the formula cells of the column. Rewriting, collecting and evaluating skip
  // columns where it is 0, so a count that is too low would hide formulas from them.
  if (it->Data.Formula) --column.Formulas;
  column.Cells.erase(it);
}

// Columns are visited from left to right, so Left is fixed by the first column with cells and
// Right moves to each later one. Rows are sorted, so front and back give a column's extent. Cells
// that have only a style count as used too.
std::optional<TArea> TSheet::UsedArea() const {
  std::optional<TArea> used;
  for (std::int32_t c = 0; c < static_cast<std::int32_t>(FColumnCells.size()); ++c) {
    const auto& cells = FColumnCells[c].Cells;
    if (cells.empty()) continue;
    if (!used) {
      used = TArea{cells.front().Row, c, cells.back().Row, c};
    } else {
      used->Top = std::min(used->Top, cells.front().Row);
      used->Bottom = std::max(used->Bottom, cells.back().Row);
      used->Right = c;
    }
  }
  return used;
}

std::size_t TSheet::CellCount() const {
  std::size_t n = 0;
  for (const auto& column : FColumnCells) n += column.Cells.size();
  return n;
}

// Names ----------------------------------------------------------------------------------------

// Workbook -------------------------------------------------------------------------------------

TWorkbook::TWorkbook(const TFunctionRegistry* iFunctions) : FFunctions(iFunctions) {}
TWorkbook::~TWorkbook() = default;

std::int32_t TWorkbook::AddSheet(std::string iCaption) {
  iCaption = Trimmed(iCaption);
  if (iCaption.empty() || FindSheet(iCaption) >= 0) return -1;
  // Formulas and names refer to sheets by this id, not by index or caption. The counter only goes
  // up here, so a new sheet does not take over references meant for a removed one.
  FSheets.push_back(std::make_unique<TSheet>(FNextSheetId++, std::move(iCaption)));
  // Formulas that named this caption before it existed read #REF! until they are entered again.
  return SheetCount() - 1;
}

// Formulas hold sheet ids and look the caption up when they are written out as text, so neither
// references nor results change.
bool TWorkbook::RenameSheet(std::int32_t iIndex, std::string iCaption) {
  iCaption = Trimmed(iCaption);
  if (iIndex < 0 || iIndex >= SheetCount() || iCaption.empty()) return false;
  const std::int32_t other = FindSheet(iCaption);
  // Finding the sheet itself is allowed, which permits a change of case alone, as from "data" to
  // "Data".
  if (other >= 0 && other != iIndex) return false;
  FSheets[iIndex]->FCaption = std::move(iCaption);
  return true;
}

bool TWorkbook::MoveSheet(std::int32_t iFrom, std::int32_t iTo) {
  if (iFrom < 0 || iFrom >= SheetCount() || iTo < 0 || iTo >= SheetCount()) return false;
  auto sheet = std::move(FSheets[iFrom]);
  FSheets.erase(FSheets.begin() + iFrom);
  // iTo is the final index, counted after the sheet is taken out: moving 0 to 2 in A, B, C gives
  // B, C, A. References use ids and need no update.
  FSheets.insert(FSheets.begin() + iTo, std::move(sheet));
  return true;
}

std::int32_t TWorkbook::FindSheet(std::string_view iCaption) const {
  const std::string caption = Trimmed(iCaption);
  for (std::int32_t i = 0; i < SheetCount(); ++i)
    if (EqualNoCase(FSheets[i]->Caption(), caption)) return i;
  return -1;
}

std::int32_t TWorkbook::SheetIndexOfId(std::int32_t iId) const {
  for (std::int32_t i = 0; i < SheetCount(); ++i)
    if (FSheets[i]->Id() == iId) return i;
  return -1;
}

void TWorkbook::RemoveSheet(std::int32_t iIndex) {
  if (iIndex < 0 || iIndex >= SheetCount()) return;
  const std::int32_t id = FSheets[iIndex]->Id();
  // The dirty list may point at formulas of the sheet that is destroyed on the next line. The
  // dependency lists are stale as well until AfterStructureChange rebuilds them, so nothing in
  // between may walk the graph.
  FDirty.clear();
  FSheets.erase(FSheets.begin() + iIndex);
  // Each reference to the removed sheet is reported as lost, while references elsewhere are kept.
  RewriteAll([id](std::int32_t, std::int32_t& sheetId, TArea&) { return sheetId != id; });
  FNames.erase(std::remove_if(FNames.begin(), FNames.end(), [id](const TName& n) { return n.ScopeSheetId == id; }),
               FNames.end());
  // Names that pointed into the sheet stay in the list with no target, so formulas using them give
  // #REF! and not #NAME?.
  for (TName& n : FNames)
    if (n.SheetId == id) n.SheetId = kOwnSheet;
  AfterStructureChange();
}

// The callbacks capture this workbook and search its sheets at the time they are called, so a
// context must not outlive the workbook.
TFormulaContext TWorkbook::Context(std::int32_t iSheet, TCell iHost) const {
  TFormulaContext context;
  context.Functions = FFunctions;
  context.SheetIdOf = [this](std::string_view caption) {
    const std::int32_t index = FindSheet(caption);
    return index < 0 ? -1 : FSheets[index]->Id();
  };
  context.SheetCaption = [this](std::int32_t id) {
    const std::int32_t index = SheetIndexOfId(id);
    return index < 0 ? std::string() : FSheets[index]->Caption();
  };
  context.Host = iHost;
  (void)iSheet;
  return context;
}

// Cells ----------------------------------------------------------------------------------------

TCellData* TWorkbook::MutableCell(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) {
  if (iSheet < 0 || iSheet >= SheetCount()) return nullptr;
  return FSheets[iSheet]->FindMutable(iRow, iColumn);
}

void TWorkbook::SetValue(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, TValue iValue) {
  if (iSheet < 0 || iSheet >= SheetCount() || iRow < 0 || iRow > kLastRow || iColumn < 0 || iColumn > kLastColumn)
    return;
  TSheet& sheet = *FSheets[iSheet];
  TCellData* data = sheet.FindMutable(iRow, iColumn);
  // Clearing a position that has no cell changes nothing, so no reader is marked and no
  // recalculation runs.
  if (!data && iValue.IsEmpty()) return;
  if (!data) data = &sheet.Ensure(iRow, iColumn);
  if (data->Formula) {
    // The formula must leave the dependency lists and the dirty list before it is destroyed, as
    // both hold its address. Unregister also needs the formula's areas intact to find its entries.
    Unregister(data->Formula.get());
    FDirty.erase(std::remove(FDirty.begin(), FDirty.end(), data->Formula.get()), FDirty.end());
    data->Formula.reset();
    --sheet.FColumnCells[iColumn].Formulas;
  }
  data->Value = std::move(iValue);
  // A cell is stored only while it has a value, a formula or a style. After Erase the data pointer
  // dangles, which is why Changed is given the position.
  if (data->Value.IsEmpty() && data->Style == 0) sheet.Erase(iRow, iColumn);
  Changed(sheet.Id(), iRow, iColumn);
  if (AutoCalc) Recalculate();
}

void TWorkbook::Clear(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) {
  SetValue(iSheet, iRow, iColumn, TValue());
}

void TWorkbook::SetStyle(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::uint32_t iStyle) {
  if (iSheet < 0 || iSheet >= SheetCount()) return;
  TSheet& sheet = *FSheets[iSheet];
  TCellData* data = sheet.FindMutable(iRow, iColumn);
  if (!data && iStyle == 0) return;
  if (!data) data = &sheet.Ensure(iRow, iColumn);
  // Formula results don't depend on a style, so no reader is marked dirty and nothing is
  // recalculated.
  data->Style = iStyle;
  if (iStyle == 0 && data->Value.IsEmpty() && !data->Formula) sheet.Erase(iRow, iColumn);
}

bool TWorkbook::SetFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::string_view iText,
                           TParseError* oError) {
  if (iSheet < 0 || iSheet >= SheetCount() || iRow < 0 || iRow > kLastRow || iColumn < 0 || iColumn > kLastColumn)
    return false;
  TFormula formula;
  // A failed parse returns before the cell is touched, so the old content stays.
  if (!TFormula::Parse(iText, Context(iSheet, TCell{iRow, iColumn}), formula, oError)) return false;
  PutFormula(iSheet, iRow, iColumn, std::move(formula));
  if (AutoCalc) Recalculate();
  return true;
}

// Puts a formula in place without recalculating, which is left to the caller. Register must follow
// the assignment because it reads the areas out of the formula. The new cell starts Clean, and it
// has to: MarkDirty skips other states, so it would neither queue the cell nor reach its readers.
void TWorkbook::PutFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, TFormula iFormula) {
  TFormulaCell* cell = NewFormulaCell(iSheet, iRow, iColumn).Formula.get();
  cell->Formula = std::move(iFormula);
  Register(cell);
  MarkDirty(cell);
}

// Replaces whatever the cell held with a blank formula cell and keeps its style. The caller must
// fill in the formula and then call Register and MarkDirty, in that order.
TCellData& TWorkbook::NewFormulaCell(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) {
  TSheet& sheet = *FSheets[iSheet];
  TCellData& data = sheet.Ensure(iRow, iColumn);
  if (data.Formula) {
    Unregister(data.Formula.get());
    FDirty.erase(std::remove(FDirty.begin(), FDirty.end(), data.Formula.get()), FDirty.end());
  } else {
    // Only a cell that had no formula raises the count, since replacing one leaves it unchanged.
    ++sheet.FColumnCells[iColumn].Formulas;
  }
  data.Value = TValue();
  data.Formula = std::make_unique<TFormulaCell>();
  TFormulaCell* cell = data.Formula.get();
  cell->SheetId = sheet.Id();
  cell->Host = TCell{iRow, iColumn};
  return data;
}

void TWorkbook::FillCells(std::int32_t iSheet, TCell iFrom, const TArea& iTo) {
  if (iSheet < 0 || iSheet >= SheetCount() || iTo.Top < 0 || iTo.Left < 0 || iTo.Bottom > kLastRow ||
      iTo.Right > kLastColumn || iTo.Top > iTo.Bottom || iTo.Left > iTo.Right)
    return;
  const TCellData* source = FSheets[iSheet]->Find(iFrom.Row, iFrom.Column);
  // A plain value, or no cell at all, has nothing to share, so each target is an ordinary copy.
  if (!source || !source->Formula) {
    for (std::int32_t c = iTo.Left; c <= iTo.Right; ++c)
      for (std::int32_t r = iTo.Top; r <= iTo.Bottom; ++r)
        if (r != iFrom.Row || c != iFrom.Column) CopyCell(iSheet, iFrom, iSheet, TCell{r, c});
    return;
  }
  // The source's own block is shared further, unless some reference of the source already
  // left the sheet: moved back it would read cells again, where a copy of the source keeps #REF!.
  const TFormulaCell& from = *source->Formula;
  // This copy of the pointer can be reset in the loop below while the reference list is still
  // being walked, since the source cell keeps its own hold on the block.
  std::shared_ptr<const TSharedFormula> shared = from.Shared;
  TCell base = from.Offset;
  if (shared) {
    for (auto [sheetId, area] : shared->References)
      if (!ShiftArea(area, base.Row, base.Column)) shared.reset();
  }
  if (!shared) {
    auto made = std::make_shared<TSharedFormula>();
    // The new block is based on the source's own reading, so the source counts as offset 0 and
    // base is cleared. The source itself keeps its formula and does not join the block.
    made->Formula = from.Own();
    made->Formula.ForEachReference(
        [&](std::int32_t sheetId, const TArea& area) { made->References.emplace_back(sheetId, area); });
    made->Formula.ForEachName([&](const std::string&) { made->UsesNames = true; });
    made->Volatile = made->Formula.CallsFunctionWith(kVolatile);
    shared = std::move(made);
    base = TCell{};
  }
  const std::uint32_t style = source->Style;  // the source may move while cells are added
  TSheet& sheet = *FSheets[iSheet];
  for (std::int32_t c = iTo.Left; c <= iTo.Right; ++c) {
    if (c >= static_cast<std::int32_t>(sheet.FColumnCells.size())) sheet.FColumnCells.resize(c + 1);
    auto& cells = sheet.FColumnCells[c].Cells;
    // Makes room for the whole run at once, so the column's entries are not moved again and again
    // during the fill.
    cells.reserve(cells.size() + static_cast<std::size_t>(iTo.Bottom - iTo.Top + 1));
    for (std::int32_t r = iTo.Top; r <= iTo.Bottom; ++r) {
      if (r == iFrom.Row && c == iFrom.Column) continue;
      TCellData& data = NewFormulaCell(iSheet, r, c);
      data.Style = style;
      TFormulaCell* cell = data.Formula.get();
      cell->Shared = shared;
      // The distance from the source is added to the source's own offset. A source at row offset 2
      // in its block gives a copy three rows further down the offset 5.
      cell->Offset = TCell{base.Row + r - iFrom.Row, base.Column + c - iFrom.Column};
      Register(cell);
      MarkDirty(cell);
    }
  }
  if (AutoCalc) Recalculate();
}

bool TWorkbook::SetInput(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::string_view iText,
                         TParseError* oError) {
  // A lone "=" is too short to be a formula and is stored as text.
  if (iText.size() > 1 && iText[0] == '=') return SetFormula(iSheet, iRow, iColumn, iText, oError);
  // A leading apostrophe forces text and is dropped, so '12 becomes the text 12 and not a number.
  if (!iText.empty() && iText[0] == '\'') {
    SetValue(iSheet, iRow, iColumn, TValue(std::string(iText.substr(1))));
    return true;
  }
  double number = 0;
  // The order below decides the kind: number, logical, error, then text. "12%" is stored as 0.12,
  // " true " as TRUE and "#n/a" as an error, while text is kept with its spaces.
  TError error;
  if (iText.empty())
    SetValue(iSheet, iRow, iColumn, TValue());
  else if (ParseNumber(iText, number))
    SetValue(iSheet, iRow, iColumn, TValue(number));
  else if (EqualNoCase(Trimmed(iText), "TRUE") || EqualNoCase(Trimmed(iText), "FALSE"))
    SetValue(iSheet, iRow, iColumn, TValue(EqualNoCase(Trimmed(iText), "TRUE")));
  else if (ParseError(Trimmed(iText), error))
    SetValue(iSheet, iRow, iColumn, TValue(error));
  else
    SetValue(iSheet, iRow, iColumn, TValue(std::string(iText)));
  return true;
}

// Returns the stored result without evaluating. With AutoCalc off it may therefore be the value
// from before the last edits, until Recalculate runs.
TValue TWorkbook::Value(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const {
  if (iSheet < 0 || iSheet >= SheetCount()) return TValue();
  const TCellData* data = FSheets[iSheet]->Find(iRow, iColumn);
  if (!data) return TValue();
  return data->Formula ? data->Formula->Result : data->Value;
}

bool TWorkbook::HasFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const {
  return StoredFormula(iSheet, iRow, iColumn) != nullptr;
}

// Although const, this gives a shared cell its own tree. StoredFormula leaves the block intact and
// suits callers that don't need the cell's own targets. The pointer is valid until the cell's
// formula is replaced or removed.
const TFormula* TWorkbook::Formula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const {
  if (iSheet < 0 || iSheet >= SheetCount()) return nullptr;
  const TCellData* data = FSheets[iSheet]->Find(iRow, iColumn);
  if (!data || !data->Formula) return nullptr;
  // Whoever holds the tree sees this cell's own targets: the cell leaves its block, reading the
  // same cells as before.
  data->Formula->Detach();
  return &data->Formula->Formula;
}

// For a shared cell this is the tree of the whole block, whose references are those of offset 0
// and not of the cell asked about.
const TFormula* TWorkbook::StoredFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const {
  if (iSheet < 0 || iSheet >= SheetCount()) return nullptr;
  const TCellData* data = FSheets[iSheet]->Find(iRow, iColumn);
  return data && data->Formula ? &data->Formula->Tree() : nullptr;
}

bool TWorkbook::HasSharedFormula(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const {
  if (iSheet < 0 || iSheet >= SheetCount()) return false;
  const TCellData* data = FSheets[iSheet]->Find(iRow, iColumn);
  return data && data->Formula && data->Formula->Shared;
}

std::string TWorkbook::FormulaText(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, bool iR1C1,
                                   char iSeparator) const {
  if (iSheet < 0 || iSheet >= SheetCount()) return std::string();
  const TCellData* data = FSheets[iSheet]->Find(iRow, iColumn);
  if (!data || !data->Formula) return std::string();
  TFormulaContext context = Context(iSheet, TCell{iRow, iColumn});
  context.R1C1 = iR1C1;
  context.Separator = iSeparator;
  const TFormulaCell& cell = *data->Formula;
  // A shared cell has to be written from its moved copy, or each cell of a block would show the
  // same references.
  return cell.Shared ? cell.Own().Text(context) : cell.Formula.Text(context);
}

// Copies content and style. Without a source cell the target is cleared of both. References to the
// formula's own sheet follow the copy, so on another sheet they read that sheet.
void TWorkbook::CopyCell(std::int32_t iSheet, TCell iFrom, std::int32_t iToSheet, TCell iTo) {
  if (iSheet < 0 || iSheet >= SheetCount() || iToSheet < 0 || iToSheet >= SheetCount()) return;
  const TCellData* source = FSheets[iSheet]->Find(iFrom.Row, iFrom.Column);
  if (!source) {
    SetValue(iToSheet, iTo.Row, iTo.Column, TValue());
    SetStyle(iToSheet, iTo.Row, iTo.Column, 0);
    return;
  }
  // Taken before the target is written, because adding an entry to the same column may move the
  // source.
  const std::uint32_t style = source->Style;
  if (source->Formula) {
    TFormula clone = source->Formula->Own().Shifted(iTo.Row - iFrom.Row, iTo.Column - iFrom.Column);
    PutFormula(iToSheet, iTo.Row, iTo.Column, std::move(clone));
    if (AutoCalc) Recalculate();
  } else {
    // SetValue takes its value by copy, so the source value is read before the target's storage
    // changes.
    SetValue(iToSheet, iTo.Row, iTo.Column, source->Value);
  }
  // The style comes last, when the content is in place. Setting style 0 on a cell that is still
  // blank would erase it.
  SetStyle(iToSheet, iTo.Row, iTo.Column, style);
}

// Moving cells ---------------------------------------------------------------------------------

void TWorkbook::RewriteAll(const std::function<bool(std::int32_t, std::int32_t&, TArea&)>& iVisit) {
  for (auto& sheet : FSheets) {
    const std::int32_t hostId = sheet->Id();
    for (auto& column : sheet->FColumnCells) {
      if (column.Formulas == 0) continue;
      for (auto& entry : column.Cells) {
        if (!entry.Data.Formula) continue;
        TFormulaCell& cell = *entry.Data.Formula;
        if (cell.Shared) {
          // A cell of a block keeps sharing while the change passes its targets by.
          bool touched = false;
          // The visitor is first tried on copies, as the block is shared with other cells. If it
          // touches a target, the cell is detached and the visitor runs again on its own tree, so
          // it must give the same answer for the same input.
          for (auto [sheetId, area] : cell.Shared->References) {
            if (!ShiftArea(area, cell.Offset.Row, cell.Offset.Column)) continue;  // #REF! already
            std::int32_t resolved = sheetId == kOwnSheet ? hostId : sheetId;
            const std::int32_t before = resolved;
            TArea moved = area;
            if (!iVisit(hostId, resolved, moved) || resolved != before || !(moved == area)) {
              touched = true;
              break;
            }
          }
          if (!touched) continue;
          cell.Detach();
        }
        cell.Formula.RewriteReferences([&](std::int32_t& sheetId, TArea& area) {
          std::int32_t resolved = sheetId == kOwnSheet ? hostId : sheetId;
          const bool kept = iVisit(hostId, resolved, area);
          // A reference to the formula's own sheet is resolved just for the visitor and stays
          // written as kOwnSheet.
          if (sheetId != kOwnSheet) sheetId = resolved;
          return kept;
        });
      }
    }
    // A rule that loses a target of its operands is dropped: #REF! would never match again.
    auto& rules = sheet->Rules;
    rules.erase(std::remove_if(rules.begin(), rules.end(),
                               [&](TConditionalRule& rule) {
                                 bool lost = false;
                                 for (TFormula& operand : rule.Operands)
                                   operand.RewriteReferences([&](std::int32_t& sheetId, TArea& area) {
                                     std::int32_t resolved = sheetId == kOwnSheet ? hostId : sheetId;
                                     const bool kept = iVisit(hostId, resolved, area);
                                     if (sheetId != kOwnSheet) sheetId = resolved;
                                     lost = lost || !kept;
                                     return kept;
                                   });
                                 return lost;
                               }),
                rules.end());
  }
}

// Moves the areas that rules cover and drops a rule whose area is deleted entirely. The references
// inside the operands are the work of RewriteAll.
void TWorkbook::ShiftRules(TSheet& ioSheet, const TBandShift& iShift) {
  auto& rules = ioSheet.Rules;
  rules.erase(std::remove_if(rules.begin(), rules.end(),
                             [&](TConditionalRule& rule) { return !AdjustForShift(rule.Area, iShift); }),
              rules.end());
}

bool TWorkbook::InsertCells(std::int32_t iSheet, std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft,
                            std::int32_t iRight) {
  // A positive count inserts and a negative one deletes. False means the request was out of range
  // or would push cells off the sheet, and in both cases nothing has changed.
  return iCount > 0 && ShiftBand(iSheet, TBandShift{TAxis::Rows, iRow, iCount, iLeft, iRight});
}

void TWorkbook::DeleteCells(std::int32_t iSheet, std::int32_t iRow, std::int32_t iCount, std::int32_t iLeft,
                            std::int32_t iRight) {
  if (iCount > 0) ShiftBand(iSheet, TBandShift{TAxis::Rows, iRow, -iCount, iLeft, iRight});
}

bool TWorkbook::InsertCellsRight(std::int32_t iSheet, std::int32_t iColumn, std::int32_t iCount, std::int32_t iTop,
                                 std::int32_t iBottom) {
  return iCount > 0 && ShiftBand(iSheet, TBandShift{TAxis::Columns, iColumn, iCount, iTop, iBottom});
}

void TWorkbook::DeleteCellsLeft(std::int32_t iSheet, std::int32_t iColumn, std::int32_t iCount, std::int32_t iTop,
                                std::int32_t iBottom) {
  if (iCount > 0) ShiftBand(iSheet, TBandShift{TAxis::Columns, iColumn, -iCount, iTop, iBottom});
}

// Does the work for all four insert and delete calls. It moves the cells first, then adjusts
// everything that refers to them, and ends with a rebuilt graph and all formulas dirty.
bool TWorkbook::ShiftBand(std::int32_t iSheet, TBandShift iShift) {
  if (iSheet < 0 || iSheet >= SheetCount() || iShift.Count == 0 || iShift.At < 0 || iShift.At > iShift.Limit() ||
      iShift.From < 0 || iShift.To > iShift.AcrossLimit() || iShift.From > iShift.To)
    return false;
  // A deletion is cut at the end of the sheet. With At 5, a limit of 9 and 10 requested, the count
  // becomes -5.
  if (iShift.Count < 0) iShift.Count = -std::min(-iShift.Count, iShift.Limit() + 1 - iShift.At);
  const bool rows = iShift.ByRows();
  TSheet& sheet = *FSheets[iSheet];
  const std::int32_t size = static_cast<std::int32_t>(sheet.FColumnCells.size());
  // The stored columns that hold cells of the band at or past the place.
  const std::int32_t firstColumn = rows ? iShift.From : iShift.At;
  const std::int32_t lastColumn = std::min(rows ? iShift.To : kLastColumn, size - 1);
  const auto inBand = [&](std::int32_t iRow, std::int32_t iColumn) {
    return iShift.InBand(iRow, iColumn) && iShift.Along(iRow, iColumn) >= iShift.At;
  };
  // An insertion is checked in full before the first change, so a refusal leaves the sheet as it
  // was. Any stored cell that would pass the end refuses it, even one that has only a style.
  if (iShift.Count > 0) {
    for (std::int32_t c = firstColumn; c <= lastColumn; ++c)
      for (const auto& entry : sheet.FColumnCells[c].Cells)
        if (inBand(entry.Row, c) && iShift.Moved(iShift.Along(entry.Row, c)) < 0) return false;
  }
  // Deleted formulas are destroyed below while the dirty list may still point at them.
  // AfterStructureChange fills the list again.
  FDirty.clear();
  // Takes the moving cells out of their columns, then puts each back at its new place; the
  // cells taken from one column all land in one column, still in row order.
  struct TMoving {
    std::int32_t Column;
    TSheet::TEntry Entry;
  };
  std::vector<TMoving> moving;
  // All columns give up their moving cells before any cell is put back. When cells shift sideways,
  // the target column has thus already lost its own cells of the band, and no row can occur twice.
  for (std::int32_t c = firstColumn; c <= lastColumn; ++c) {
    auto& column = sheet.FColumnCells[c];
    std::vector<TSheet::TEntry> kept;
    kept.reserve(column.Cells.size());
    for (auto& entry : column.Cells) {
      if (!inBand(entry.Row, c)) {
        kept.push_back(std::move(entry));
        continue;
      }
      // The count drops for moved and deleted formulas alike, and a moved one is counted again
      // where it lands.
      if (entry.Data.Formula) --column.Formulas;
      const std::int32_t to = iShift.Moved(iShift.Along(entry.Row, c));
      if (to < 0) continue;  // deleted
      // A sideways shift keeps the row and changes only the column recorded in moving.
      if (rows) entry.Row = to;
      moving.push_back(TMoving{rows ? c : to, std::move(entry)});
    }
    column.Cells = std::move(kept);
  }
  for (std::size_t i = 0; i < moving.size();) {
    const std::int32_t c = moving[i].Column;
    if (c >= static_cast<std::int32_t>(sheet.FColumnCells.size())) sheet.FColumnCells.resize(c + 1);
    auto& column = sheet.FColumnCells[c];
    const auto keptEnd = static_cast<std::ptrdiff_t>(column.Cells.size());
    for (; i < moving.size() && moving[i].Column == c; ++i) {
      TSheet::TEntry& entry = moving[i].Entry;
      if (entry.Data.Formula) {
        // Host must follow the move, since MarkDirty finds the readers of a formula by it and
        // evaluation reports it as the cell's position.
        entry.Data.Formula->Host = TCell{entry.Row, c};
        ++column.Formulas;
      }
      column.Cells.push_back(std::move(entry));
    }
    // Both parts are sorted, but the kept rows can lie on either side of the moved ones: kept 0,
    // 1, 5 and moved 2, 3 merge to 0, 1, 2, 3, 5. Find depends on this order.
    std::inplace_merge(column.Cells.begin(), column.Cells.begin() + keptEnd, column.Cells.end(),
                       [](const TSheet::TEntry& a, const TSheet::TEntry& b) { return a.Row < b.Row; });
  }
  const std::int32_t id = sheet.Id();
  // References to other sheets are kept as they are. On this sheet AdjustForShift edits the area
  // in place and returns false when the area is gone.
  RewriteAll(
      [&](std::int32_t, std::int32_t& sheetId, TArea& area) { return sheetId != id || AdjustForShift(area, iShift); });
  for (TName& n : FNames)
    if (n.SheetId == id && !AdjustForShift(n.Area, iShift)) n.SheetId = kOwnSheet;
  sheet.FMerges.Shift(iShift);
  sheet.Extras.Shift(iShift);
  ShiftRules(sheet, iShift);
  // The row or column records move only when the band spans the whole sheet, because in a narrower
  // band the rest of each row or column stays in place.
  if (iShift.Whole()) (rows ? sheet.FRows : sheet.FColumns).Shift(iShift.At, iShift.Count);
  AfterStructureChange();
  return true;
}

// Names ----------------------------------------------------------------------------------------

bool TWorkbook::ParseSheetReference(std::string_view iText, std::int32_t& oSheet, TArea& oArea) const {
  oSheet = -1;
  const std::string text = Trimmed(iText);
  if (text.find("#REF!") != std::string::npos || text.size() < 2 || text[0] != '=') return false;
  std::string caption;
  std::size_t pos = 1;
  if (text[pos] == '\'') {
    ++pos;
    for (;;) {
      if (pos >= text.size()) return false;
      const char c = text[pos++];
      if (c == '\'') {
        if (pos < text.size() && text[pos] == '\'') {
          caption += '\'';
          ++pos;
          continue;
        }
        break;
      }
      caption += c;
    }
    if (pos >= text.size() || text[pos] != '!') return false;
  } else {
    const std::size_t bang = text.find('!');
    if (bang == std::string::npos) return false;
    caption = text.substr(1, bang - 1);
    pos = bang;
  }
  const std::int32_t sheet = FindSheet(caption);
  if (sheet < 0) return false;
  auto area = ParseArea(Trimmed(std::string_view(text).substr(pos + 1)));
  if (!area) return false;
  oSheet = sheet;
  oArea = Absolute(*area);
  return true;
}

// Writes the form that ParseSheetReference reads, with the caption always quoted and its quotes
// doubled. A lost target becomes =#REF! followed by the area, which AddName accepts again.
std::string TWorkbook::NameReference(const TName& iName, bool iR1C1) const {
  const std::int32_t sheet = iName.SheetId == kOwnSheet ? -1 : SheetIndexOfId(iName.SheetId);
  const std::string area = iR1C1 ? AreaTextR1C1(Absolute(iName.Area), TCell{}) : AreaTextA1(Absolute(iName.Area));
  if (sheet < 0) return "=#REF!" + area;
  std::string text = "='";
  for (char c : FSheets[sheet]->Caption()) {
    text += c;
    if (c == '\'') text += '\'';
  }
  return text + "'!" + area;
}

TNameResult TWorkbook::AddName(std::string_view iCaption, std::string_view iReference, std::int32_t iScopeSheetId) {
  const std::string caption = Trimmed(iCaption);
  if (!ValidName(caption)) return TNameResult::InvalidName;
  // Captions are unique within one scope only. The workbook and a sheet may each have a name with
  // the same caption, and the sheet's one then wins on that sheet.
  for (const TName& n : FNames)
    if (n.ScopeSheetId == iScopeSheetId && EqualNoCase(n.Caption, caption)) return TNameResult::Exists;
  TName name;
  name.Caption = caption;
  name.ScopeSheetId = iScopeSheetId;
  std::int32_t sheet = -1;
  if (ParseSheetReference(iReference, sheet, name.Area)) {
    name.SheetId = FSheets[sheet]->Id();
  } else if (const std::string lost = Trimmed(iReference); lost.rfind("=#REF!", 0) == 0) {
    // The area stays, so that the name reads back as it was written.
    if (auto area = ParseArea(std::string_view(lost).substr(6))) name.Area = Absolute(*area);
  } else {
    return TNameResult::InvalidReference;
  }
  FNames.push_back(std::move(name));
  // The graph stores the areas of names resolved at registration, so a formula that gave #NAME? is
  // linked to the new name only by registering it again.
  AfterStructureChange();
  return TNameResult::Ok;
}

TNameResult TWorkbook::SetNameReference(std::string_view iCaption, std::string_view iReference) {
  // The first name with this caption is changed, in list order and whatever its scope.
  for (TName& n : FNames) {
    if (!EqualNoCase(n.Caption, Trimmed(iCaption))) continue;
    std::int32_t sheet = -1;
    TArea area;
    if (!ParseSheetReference(iReference, sheet, area)) return TNameResult::InvalidReference;
    n.SheetId = FSheets[sheet]->Id();
    n.Area = area;
    NamesMoved();
    return TNameResult::Ok;
  }
  return TNameResult::InvalidName;
}

bool TWorkbook::RemoveName(std::string_view iCaption) {
  const std::string caption = Trimmed(iCaption);
  const auto it =
      std::find_if(FNames.begin(), FNames.end(), [&](const TName& n) { return EqualNoCase(n.Caption, caption); });
  if (it == FNames.end()) return false;
  FNames.erase(it);
  AfterStructureChange();
  return true;
}

// Ignores scope and returns the first match. The pointer goes into the list of names, so adding or
// removing one may invalidate it.
const TName* TWorkbook::FindName(std::string_view iCaption) const {
  const std::string caption = Trimmed(iCaption);
  for (const TName& n : FNames)
    if (EqualNoCase(n.Caption, caption)) return &n;
  return nullptr;
}

// Dependencies and recalculation -----------------------------------------------------------------

void TWorkbook::Register(TFormulaCell* iCell) {
  iCell->Precedents.clear();
  const auto add = [&](std::int32_t sheetId, const TArea& area) {
    iCell->Precedents.emplace_back(sheetId == kOwnSheet ? iCell->SheetId : sheetId, area);
  };
  if (const TSharedFormula* shared = iCell->Shared.get()) {
    iCell->UsesNames = shared->UsesNames;
  } else {
    iCell->Formula.ForEachReference(add);
    iCell->UsesNames = false;
    iCell->Formula.ForEachName([&](const std::string&) { iCell->UsesNames = true; });
  }
  if (iCell->UsesNames) {
    // Names are resolved for each cell, even in a shared block, because a name scoped to the
    // cell's sheet has precedence. A missing or lost name adds no precedent.
    iCell->Tree().ForEachName([&](const std::string& caption) {
      const TName* global = nullptr;
      const TName* scoped = nullptr;
      for (const TName& n : FNames) {
        if (!EqualNoCase(n.Caption, caption)) continue;
        if (n.ScopeSheetId == iCell->SheetId) scoped = &n;
        if (n.ScopeSheetId == kOwnSheet) global = &n;
      }
      const TName* name = scoped ? scoped : global;
      if (name && name->SheetId != kOwnSheet) iCell->Precedents.emplace_back(name->SheetId, name->Area);
    });
  }
  iCell->ForEachPrecedent([&](std::int32_t sheetId, const TArea& area) {
    // Three indexes by shape: a single cell goes into a map by position, an area up to 64 columns
    // wide is entered under each of its columns, and a wider one goes into a list that is scanned.
    // A1:B10 gives two column entries, each for rows 0 to 9. Unregister must sort areas by the
    // same tests.
    if (area.Top == area.Bottom && area.Left == area.Right) {
      FCellDependents[CellKey(sheetId, area.Top, area.Left)].push_back(iCell);
    } else if (area.Right - area.Left < kNarrowArea) {
      for (std::int32_t c = area.Left; c <= area.Right; ++c)
        FColumnDependents[ColumnKey(sheetId, c)].push_back(TAreaDependent{area.Top, area.Bottom, iCell});
    } else {
      FWideDependents.push_back(TWideDependent{sheetId, area, iCell});
    }
  });
  iCell->Volatile = iCell->Shared ? iCell->Shared->Volatile : iCell->Formula.CallsFunctionWith(kVolatile);
  if (iCell->Volatile) FVolatile.push_back(iCell);
}

// Derives the keys again from the cell's areas, so it must run before Formula, Shared, Offset or
// Precedents change.
void TWorkbook::Unregister(TFormulaCell* iCell) {
  iCell->ForEachPrecedent([&](std::int32_t sheetId, const TArea& area) {
    if (area.Top == area.Bottom && area.Left == area.Right) {
      auto it = FCellDependents.find(CellKey(sheetId, area.Top, area.Left));
      // Erasing removes every entry of the cell from a list. A formula that reads A1 twice is
      // cleared at the first visit, and at the second the list may be gone already.
      if (it == FCellDependents.end()) return;
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), iCell), list.end());
      if (list.empty()) FCellDependents.erase(it);
    } else if (area.Right - area.Left < kNarrowArea) {
      for (std::int32_t c = area.Left; c <= area.Right; ++c) {
        auto it = FColumnDependents.find(ColumnKey(sheetId, c));
        if (it == FColumnDependents.end()) continue;
        auto& list = it->second;
        list.erase(
            std::remove_if(list.begin(), list.end(), [iCell](const TAreaDependent& d) { return d.Cell == iCell; }),
            list.end());
        if (list.empty()) FColumnDependents.erase(it);
      }
    }
  });
  // One pass removes all wide entries of the cell, so the visitor above has no branch for them.
  FWideDependents.erase(std::remove_if(FWideDependents.begin(), FWideDependents.end(),
                                       [iCell](const TWideDependent& d) { return d.Cell == iCell; }),
                        FWideDependents.end());
  if (iCell->Volatile) FVolatile.erase(std::remove(FVolatile.begin(), FVolatile.end(), iCell), FVolatile.end());
  iCell->Precedents.clear();
}

std::vector<TFormulaCell*> TWorkbook::AllFormulas() {
  std::vector<TFormulaCell*> all;
  for (auto& sheet : FSheets)
    for (auto& column : sheet->FColumnCells)
      if (column.Formulas > 0)
        for (auto& entry : column.Cells)
          if (entry.Data.Formula) all.push_back(entry.Data.Formula.get());
  return all;
}

// Clears the lists without looking at the pointers in them, some of which may belong to destroyed
// cells. It also empties the dirty list, so the caller has to mark again what needs evaluation.
void TWorkbook::RebuildGraph() {
  FCellDependents.clear();
  FColumnDependents.clear();
  FWideDependents.clear();
  FVolatile.clear();
  FDirty.clear();
  for (TFormulaCell* cell : AllFormulas()) Register(cell);
}

// Ends each change that moves cells, removes a sheet, or adds or removes a name. Every formula is
// queued once, as the rebuild has just emptied the dirty list, and marking needs no walk along the
// readers.
void TWorkbook::AfterStructureChange() {
  RebuildGraph();
  for (TFormulaCell* cell : AllFormulas()) {
    cell->State = TState::Dirty;
    cell->Cyclic = false;
    FDirty.push_back(cell);
  }
  if (AutoCalc) Recalculate();
}

void TWorkbook::NamesMoved() {
  // Only formulas that name a range read through names; the rest keep their links and results.
  for (TFormulaCell* cell : AllFormulas()) {
    if (!cell->UsesNames) continue;
    // Unregister works from the areas stored at the last registration, so it removes the old links
    // even though the name already has its new target.
    Unregister(cell);
    Register(cell);
    if (cell->State == TState::Clean) MarkDirty(cell);
  }
  if (AutoCalc) Recalculate();
}

// Marks the readers of one position. The cell itself isn't marked, as it holds a value and has
// nothing to evaluate.
void TWorkbook::Changed(std::int32_t iSheetId, std::int32_t iRow, std::int32_t iColumn) {
  const auto visit = [&](TFormulaCell* cell) { MarkDirty(cell); };
  if (auto it = FCellDependents.find(CellKey(iSheetId, iRow, iColumn)); it != FCellDependents.end()) {
    const auto list = it->second;  // marking may not touch the map, but keep the loop safe
    for (TFormulaCell* cell : list) visit(cell);
  }
  if (auto it = FColumnDependents.find(ColumnKey(iSheetId, iColumn)); it != FColumnDependents.end()) {
    const auto list = it->second;
    for (const TAreaDependent& d : list)
      if (iRow >= d.Top && iRow <= d.Bottom) visit(d.Cell);
  }
  for (std::size_t i = 0; i < FWideDependents.size(); ++i) {
    const TWideDependent d = FWideDependents[i];
    if (d.SheetId == iSheetId && d.Area.Contains(iRow, iColumn)) visit(d.Cell);
  }
}

// Marks a cell and everything that depends on it. It stops at a cell that isn't Clean, relying on
// the readers of a Dirty cell being marked already. That rule also ends the walk in a cycle.
void TWorkbook::MarkDirty(TFormulaCell* iCell) {
  // A worklist instead of recursion: chains of formulas run tens of thousands deep. It is kept
  // between calls, so marking one new formula allocates nothing.
  std::vector<TFormulaCell*>& work = FMarking;
  work.assign(1, iCell);
  while (!work.empty()) {
    TFormulaCell* cell = work.back();
    work.pop_back();
    // A cell can be put on the list by several precedents before it is taken off; the later
    // entries are dropped here, so it gets into FDirty once.
    if (cell->State != TState::Clean) continue;
    cell->State = TState::Dirty;
    cell->Cyclic = false;
    FDirty.push_back(cell);
    const TCell host = cell->Host;
    const std::int32_t sheetId = cell->SheetId;
    if (auto it = FCellDependents.find(CellKey(sheetId, host.Row, host.Column)); it != FCellDependents.end())
      for (TFormulaCell* d : it->second)
        if (d->State == TState::Clean) work.push_back(d);
    if (auto it = FColumnDependents.find(ColumnKey(sheetId, host.Column)); it != FColumnDependents.end())
      for (const TAreaDependent& d : it->second)
        if (d.Cell->State == TState::Clean && host.Row >= d.Top && host.Row <= d.Bottom) work.push_back(d.Cell);
    for (const TWideDependent& d : FWideDependents)
      if (d.Cell->State == TState::Clean && d.SheetId == sheetId && d.Area.Contains(host.Row, host.Column))
        work.push_back(d.Cell);
  }
}

void TWorkbook::Recalculate() {
  // Volatile formulas have no edit to trigger them, so they and their readers are marked on each
  // recalculation, even when nothing else changed.
  for (TFormulaCell* cell : std::vector<TFormulaCell*>(FVolatile)) MarkDirty(cell);
  if (Trace) Evaluated.clear();
  std::vector<TFormulaCell*> dirty;
  // Taking the list out first leaves FDirty empty for marks made later. Many entries are Clean by
  // the time they are reached, having been evaluated as precedents of an earlier one.
  dirty.swap(FDirty);
  for (TFormulaCell* cell : dirty)
    if (cell->State == TState::Dirty) Evaluate(cell);
}

void TWorkbook::RecalculateAll() {
  for (TFormulaCell* cell : AllFormulas()) {
    // Formulas that are already Dirty are in the list, so adding only the Clean ones avoids
    // duplicates.
    if (cell->State == TState::Clean) {
      cell->State = TState::Dirty;
      cell->Cyclic = false;
      FDirty.push_back(cell);
    }
  }
  Recalculate();
}

void TWorkbook::Evaluate(TFormulaCell* iCell) {
  // Depth first over the dirty precedents, on a stack of our own; a precedent met again while
  // it waits on the stack closes a cycle, and every formula of that cycle gives #REF!.
  // A cell read at run time (OFFSET, INDIRECT) may be evaluated inside another evaluation:
  // each depth keeps its stacks, so a recalculation allocates them once.
  using TFrame = TEvaluationStacks::TFrame;
  const std::size_t depth = FEvaluationDepth++;
  const TDepthGuard guard{FEvaluationDepth};
  if (FEvaluationStacks.size() <= depth) FEvaluationStacks.push_back(std::make_unique<TEvaluationStacks>());
  std::vector<TFrame>& stack = FEvaluationStacks[depth]->Frames;
  std::vector<TFormulaCell*>& pending = FEvaluationStacks[depth]->Pending;
  stack.clear();
  pending.clear();
  // Marks the frames from the cell met again up to the top of the stack. If A1 reads B1, B1 reads
  // C1 and C1 reads B1, the stack is A1, B1, C1 and marking starts at index 1. A1 is not part of
  // the cycle but still shows the #REF! it reads from B1.
  const auto cycle = [&](TFormulaCell* iOn) {
    for (std::size_t i = static_cast<std::size_t>(iOn->StackIndex); i < stack.size(); ++i) stack[i].Cell->Cyclic = true;
  };
  const auto push = [&](TFormulaCell* cell) {
    // The state, the index and the frame are set before the precedents are looked at, so a formula
    // that reads itself finds itself Visiting and is caught as a cycle of one.
    cell->State = TState::Visiting;
    cell->StackIndex = static_cast<std::int32_t>(stack.size());
    const std::size_t begin = pending.size();
    stack.push_back(TFrame{cell, begin, begin, begin});
    const auto consider = [&](const TCellData& data) {
      TFormulaCell* p = data.Formula.get();
      if (!p || p->State == TState::Clean) return;
      if (p->State == TState::Visiting) {
        cycle(p);
      } else {
        pending.push_back(p);
      }
    };
    cell->ForEachPrecedent([&](std::int32_t sheetId, const TArea& area) {
      const std::int32_t index = SheetIndexOfId(sheetId);
      if (index < 0) return;
      const TSheet& sheet = *FSheets[index];
      if (area.Top == area.Bottom && area.Left == area.Right) {
        if (const TCellData* data = sheet.Find(area.Top, area.Left)) consider(*data);
        return;
      }
      // Only stored columns are walked, and those without formulas are skipped, so a wide area
      // over plain values costs little.
      const std::int32_t last =
          std::min<std::int32_t>(area.Right, static_cast<std::int32_t>(sheet.FColumnCells.size()) - 1);
      for (std::int32_t c = area.Left; c <= last; ++c) {
        if (sheet.FColumnCells[c].Formulas == 0) continue;
        TArea column = area;
        column.Left = column.Right = c;
        sheet.ForEach(column, [&](std::int32_t, std::int32_t, const TCellData& data) { consider(data); });
      }
    });
    // The end is known only after the visit. The frame is reached through the stack, because push
    // has no reference to it.
    stack.back().End = pending.size();
  };
  push(iCell);
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next < frame.End) {
      // Next moves on before push, which may reallocate the stack and leave frame dangling. The
      // continue makes sure that it isn't used again. A precedent queued here may have become
      // Clean through another path and then needs no action.
      TFormulaCell* next = pending[frame.Next++];
      if (next->State == TState::Dirty)
        push(next);
      else if (next->State == TState::Visiting)
        cycle(next);
      continue;
    }
    // The cell and Begin are read before the pop, since frame refers to the top of the stack.
    TFormulaCell* cell = frame.Cell;
    pending.resize(frame.Begin);
    stack.pop_back();
    if (cell->Cyclic) {
      cell->Result = TValue(TError::Ref);
    } else {
      const std::int32_t sheet = SheetIndexOfId(cell->SheetId);
      // By now the static precedents outside a cycle are Clean, so their results can be read
      // directly.
      TEvaluation evaluation(*this, sheet, cell->Host, cell->Shared ? cell->Offset : TCell{});
      const TOperand result = evaluation.Eval(cell->Tree().Root());
      if (result.IsArea) {
        // A formula that yields an area shows its first cell.
        const TValue first = evaluation.CellValue(result.Sheet, result.Area.Top, result.Area.Left);
        // A formula that refers to a blank cell shows 0, not an empty value.
        cell->Result = first.IsEmpty() ? TValue(0.0) : first;
      } else {
        cell->Result = result.Missing ? TValue() : result.Value;
      }
    }
    cell->State = TState::Clean;
    cell->StackIndex = -1;
    // Recorded on completion, so outside cycles a precedent appears before the formulas that read
    // it.
    if (Trace) Evaluated.push_back(cell->Host);
  }
}

// Conditional formats ---------------------------------------------------------------------------

bool TWorkbook::ParseRuleOperand(std::int32_t iSheet, const TArea& iArea, std::string_view iText, TFormula& oFormula,
                                 TParseError* oError) const {
  if (iSheet < 0 || iSheet >= SheetCount()) return false;
  // Operands are parsed as the top left cell of the rule's area reads them, and ConditionalStyle
  // moves them from there to the cell it tests.
  return TFormula::Parse(iText, Context(iSheet, TCell{iArea.Top, iArea.Left}), oFormula, oError);
}

std::string TWorkbook::RuleOperandText(std::int32_t iSheet, const TConditionalRule& iRule, std::size_t iIndex) const {
  if (iSheet < 0 || iSheet >= SheetCount() || iIndex >= iRule.Operands.size()) return std::string();
  return iRule.Operands[iIndex].Text(Context(iSheet, TCell{iRule.Area.Top, iRule.Area.Left}));
}

// Returns either the stored style or ioScratch, so the scratch object must live as long as the
// result is used. It is written only when a rule matches.
const TStyle& TWorkbook::ShownStyle(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn, std::uint32_t iStyle,
                                    TStyle& ioScratch) const {
  const TStyle& own = FStyles.At(iStyle);
  if (iSheet < 0 || iSheet >= SheetCount() || FSheets[iSheet]->Rules.empty()) return own;
  const TConditionalStyle c = ConditionalStyle(iSheet, iRow, iColumn);
  if (!c.Matched) return own;
  ioScratch = own;
  // A rule changes only what it sets: kNoColor leaves the cell's colour, and a rule can add bold
  // but not take it away.
  if (c.FillColor != kNoColor) ioScratch.FillColor = c.FillColor;
  if (c.FontColor != kNoColor) ioScratch.FontColor = c.FontColor;
  if (c.Bold) ioScratch.Bold = true;
  return ioScratch;
}

// Merges neighbouring rules that look alike and mean the same, as when a range was formatted in
// parts. Rules on A1:A5 reading =B1 and on A6:A10 reading =B6 become one rule on A1:A10, since =B1
// moved five rows is =B6.
void TWorkbook::JoinRules(std::int32_t iSheet) {
  if (iSheet < 0 || iSheet >= SheetCount()) return;
  auto& rules = FSheets[iSheet]->Rules;
  // Pairs are tried each against each: enough for the rules a sheet is given by hand.
  if (rules.size() > 512) return;
  const auto sameLook = [](const TConditionalRule& a, const TConditionalRule& b) {
    // The operator has no meaning for a formula rule and is not compared there.
    return a.Kind == b.Kind && (a.Kind == TRuleKind::Formula || a.Operator == b.Operator) &&
           a.FillColor == b.FillColor && a.FontColor == b.FontColor && a.Bold == b.Bold &&
           a.Operands.size() == b.Operands.size();
  };
  const auto joined = [&](const TConditionalRule& a, const TConditionalRule& b, TConditionalRule& oJoined) {
    const TArea &x = a.Area, &y = b.Area;
    // The areas must share a full edge, so that their union is again a rectangle and covers no
    // extra cells.
    const bool stacked = x.Left == y.Left && x.Right == y.Right && (y.Top == x.Bottom + 1 || x.Top == y.Bottom + 1);
    const bool beside = x.Top == y.Top && x.Bottom == y.Bottom && (y.Left == x.Right + 1 || x.Left == y.Right + 1);
    if (!stacked && !beside) return false;
    const bool aFirst = stacked ? x.Top < y.Top : x.Left < y.Left;
    const TConditionalRule& first = aFirst ? a : b;
    const TConditionalRule& second = aFirst ? b : a;
    const TFormulaContext context = Context(iSheet, TCell{second.Area.Top, second.Area.Left});
    for (std::size_t k = 0; k < first.Operands.size(); ++k) {
      const TFormula moved =
          first.Operands[k].Shifted(second.Area.Top - first.Area.Top, second.Area.Left - first.Area.Left);
      // Both operands are written out as text in the same context, so equal text means that they
      // read the same cells from the second area's corner.
      if (moved.Text(context) != second.Operands[k].Text(context)) return false;
    }
    oJoined = first;
    oJoined.Area = TArea{std::min(x.Top, y.Top), std::min(x.Left, y.Left), std::max(x.Bottom, y.Bottom),
                         std::max(x.Right, y.Right)};
    return true;
  };
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < rules.size() && !again; ++i)
      for (std::size_t j = i + 1; j < rules.size() && !again; ++j) {
        if (!sameLook(rules[i], rules[j])) continue;
        // Joining lifts rule j to the place of rule i. A rule between them that shares cells with
        // j would lose its precedence there, because the first match decides, so such a pair is
        // left alone.
        bool between = false;
        for (std::size_t k = i + 1; k < j && !between; ++k)
          between = CommonCells(rules[k].Area, rules[j].Area).has_value();
        TConditionalRule both;
        if (between || !joined(rules[i], rules[j], both)) continue;
        rules[i] = std::move(both);
        rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(j));
        // Stops both loops and starts over, as the indexes have shifted and the larger area may
        // now touch another rule. Each round removes one rule, so the repetition ends.
        again = true;
      }
  }
}

// Evaluates a formula that is already adjusted to the host and stores no result for it. An area
// gives its first cell, and unlike in Evaluate a blank one stays empty instead of becoming 0.
TValue TWorkbook::EvaluateAt(std::int32_t iSheet, TCell iHost, const TFormula& iFormula) const {
  if (iSheet < 0 || iSheet >= SheetCount()) return TValue(TError::Ref);
  TEvaluation evaluation(*this, iSheet, iHost);
  const TOperand result = evaluation.Eval(iFormula.Root());
  if (result.IsArea) return evaluation.CellValue(result.Sheet, result.Area.Top, result.Area.Left);
  return result.Missing ? TValue() : result.Value;
}

// The rules are tried in list order and the first match decides alone; its colours are not
// combined with those of later rules.
TConditionalStyle TWorkbook::ConditionalStyle(std::int32_t iSheet, std::int32_t iRow, std::int32_t iColumn) const {
  TConditionalStyle style;
  if (iSheet < 0 || iSheet >= SheetCount()) return style;
  const TValue value = Value(iSheet, iRow, iColumn);
  for (const TConditionalRule& rule : FSheets[iSheet]->Rules) {
    if (!rule.Area.Contains(iRow, iColumn)) continue;
    const std::size_t needed = static_cast<std::size_t>(OperandCount(rule.Kind, rule.Operator));
    // A rule with too few operands never matches, and the check keeps the indexing below in range.
    if (rule.Operands.size() < needed) continue;
    // The cell's distance from the rule's corner moves the operands. For a rule on B2:B10 with the
    // operand =A2, cell B5 is three rows down and is tested against =A5.
    const std::int32_t down = iRow - rule.Area.Top, right = iColumn - rule.Area.Left;
    const auto operand = [&](std::size_t i) {
      return EvaluateAt(iSheet, TCell{iRow, iColumn},
                        down == 0 && right == 0 ? rule.Operands[i] : rule.Operands[i].Shifted(down, right));
    };
    bool matched = false;
    if (rule.Kind == TRuleKind::Formula) {
      const TValue result = operand(0);
      // TRUE or any number other than 0 matches. Text, an error or an empty result does not.
      matched = (result.IsLogical() && result.Logical()) || (result.IsNumber() && result.Number() != 0);
    } else if (!value.IsEmpty() && !value.IsError()) {
      // Empty cells and errors match no value rule, so a blank area stays blank.
      const TValue first = operand(0);
      // The second operand is evaluated only when the operator needs it, and otherwise 0 is passed
      // in place of its comparison.
      const TValue second = needed > 1 ? operand(1) : TValue();
      if (!first.IsError() && !second.IsError())
        matched = OperatorHolds(rule.Operator, Compare(value, first), needed > 1 ? Compare(value, second) : 0);
    }
    if (!matched) continue;
    style.Matched = true;
    style.FillColor = rule.FillColor;
    style.FontColor = rule.FontColor;
    style.Bold = rule.Bold;
    return style;
  }
  return style;
}

}  // namespace zelq::sheet
