#pragma once

// What every index store must do, run against SQLite and against PostgreSQL:
// each test program instantiates StoreContract with the stores it can reach.

#include "archive/index_store.h"
#include "tests/support/qrp_builder.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace archivetest {

// A way the store fails in the middle of a run, on the report whose path
// ends in `file`, made by changing the index behind qrptool's back.
struct StoreFailure {
    std::string name;
    std::function<void(const std::string& db, const std::string& file)> install;
};

struct StoreKind {
    std::string name;
    // A --db value naming a new, empty index (folder: a temporary folder).
    std::function<std::string(const std::string& folder)> newIndex;
    // Why the store cannot be reached, or empty when it can.
    std::function<std::string()> problem;
    std::vector<StoreFailure> failures;
};

class StoreContract : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    std::unique_ptr<archive::IndexStore> Open(bool create = true) const;

    qrvtest::TempFolder m_folder;
    std::string m_db;
};

std::string PrintStoreKind(const testing::TestParamInfo<StoreKind>& info);
QRV_ROW_PRINTS_NAME(StoreKind)

} // namespace archivetest
