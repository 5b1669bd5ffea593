/*
 * Three value types are exercised on their own here: three-valued logic, a callback with a
 * priority, and a table read from tab-separated text. The tests share no state, so their order
 * does not matter. Logic and table cases run from small lists that pair an input with its expected
 * results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "sdk/services/PriorityAction.h"
#include "sdk/services/TableData.h"
#include "sdk/services/Ternary.h"

namespace {

using namespace Tidekit;

TEST(TernaryTest, LogicKeepsUndefinedUndefined) {
  constexpr Ternary T = Ternary::True, F = Ternary::False, U = Ternary::Undefined;
  struct Case {
    Ternary a, b, andR, orR, xorR;
  };
  // Undefined wins over either constant: And(U, F) is U, not F, and Or(T, U) is U, not T. Code
  // that short-circuits on a known operand would fail here.
  for (Case c : {Case{T, T, T, T, F}, Case{T, F, F, T, T}, Case{F, F, F, F, F}, Case{T, U, U, U, U},
                 Case{U, F, U, U, U}, Case{U, U, U, U, U}}) {
    EXPECT_EQ(And(c.a, c.b), c.andR);
    EXPECT_EQ(Or(c.a, c.b), c.orR);
    EXPECT_EQ(Xor(c.a, c.b), c.xorR);
  }
  EXPECT_EQ(Not(T), F);
  EXPECT_EQ(Not(F), T);
  EXPECT_EQ(Not(U), U);
  EXPECT_TRUE(Value(T));
  EXPECT_FALSE(Value(F));
  EXPECT_THROW((void)Value(U), std::logic_error);
  EXPECT_EQ(static_cast<int>(F), -1);
  EXPECT_TRUE(IsNotTrue(U) && IsNotFalse(U) && IsUndefined(U) && !IsDefined(U));
  Ternary cached = U;
  Set(cached, T);
  EXPECT_EQ(cached, T);
}

TEST(PriorityActionTest, SortsByPriorityAndInvokesOnlyWhenSet) {
  std::vector<int> ran;
  std::vector<PriorityAction> queue = {PriorityAction::Create(5, [&] { ran.push_back(5); }),
                                       PriorityAction::Create(-1, [&] { ran.push_back(-1); }),
                                       PriorityAction::Create(2, nullptr)};
  // Ascending order gives -1, 2, 5. The action at 2 holds no callback, so Invoke has to pass over
  // it and `ran` ends as {-1, 5}.
  std::stable_sort(queue.begin(), queue.end());
  for (auto& a : queue) a.Invoke();
  EXPECT_EQ(ran, (std::vector<int>{-1, 5}));
  EXPECT_LT(queue[0].CompareTo(queue[1]), 0);
  EXPECT_EQ(queue[1].CompareTo(queue[1]), 0);
}

TEST(TableDataTest, ReadsEveryLineEndingAndEmptyField) {
  struct Case {
    const char* text;
    int rows;
    int columns;
    const char* asText;
  };
  // A lone \r, a lone \n and \r\n all end a row, but a final line break adds none. "a\rb\n\nd"
  // therefore has 4 rows: a, b, an empty one and d.
  for (Case c :
       {Case{"", 0, 0, ""}, Case{"a\tb\tc", 1, 3, "a,b,c\n"}, Case{"a\tb\r\nc\n", 2, 2, "a,b\nc\n"},
        Case{"a\rb\n\nd", 4, 1, "a\nb\n\nd\n"}, Case{"\t\t", 1, 3, ",,\n"}, Case{"k\t\tv\n", 1, 3, "k,,v\n"}}) {
    SCOPED_TRACE(c.text);
    TableData t = TableData::CreateFromTsv(c.text);
    EXPECT_EQ(t.RowCount(), c.rows);
    EXPECT_EQ(t.LineCount(), c.rows);
    EXPECT_EQ(t.ColumnCount(), c.columns);
    EXPECT_EQ(t.IndexCount(), c.columns);
    EXPECT_EQ(t.ToString(), c.asText);
  }
  TableData t = TableData::CreateFromTsv("key\ten\tja\nHello\tHello\t\xe3\x81\x93\n");
  EXPECT_EQ(t(1, 2), "\xe3\x81\x93");
  auto row = t[0];
  // The row must be detached from the table, so this write leaves cell (0, 0) as "key".
  row[0] = "changed";
  EXPECT_EQ(t(0, 0), "key");
}

}  // namespace
