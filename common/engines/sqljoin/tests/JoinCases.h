#pragma once
// Join designs with their SQL kept as golden files (data/<Name>.sql): the builder's tests
// compare the text, the database component's tests run the runnable ones against SQLite and
// PostgreSQL on the sample tables below and compare the rows.
#include <string>
#include <vector>

#include "zelq/sqljoin/JoinDesign.h"

namespace zelq::sqljoin::cases {

enum : int { kSQLite = 1, kPostgres = 2 };

struct TJoinCase {
  std::string Name;
  TJoinDesign Design;
  // The databases it runs on over the sample tables (kSQLite, kPostgres), with these rows in
  // this order, each value as text (NULL as "<null>") and columns joined by "|".
  int RunsOn = 0;
  std::vector<std::string> Rows;
};

// The sample tables' statements: Orders (Id, CustomerId, Amount), Customers (Id, Name), their
// names quoted so that both databases keep their case.
std::vector<std::string> SampleStatements();
std::vector<TJoinCase> JoinCases();
// The golden file's lines, without their line ends; empty when it is missing.
TLines GoldenLines(const std::string& iName);
std::string GoldenPath(const std::string& iName);

}  // namespace zelq::sqljoin::cases
