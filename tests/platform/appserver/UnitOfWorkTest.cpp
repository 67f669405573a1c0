// The server's unit of work: a posted row and a statement stored together or not at all, one unit
// at a time, and what another connection sees meanwhile.

#include "ModuleStatements.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A new payment record of company 1 (number `number`), as a client dataset posts it.
TUpdateRequest NewPayment(int32_t number)
{
    TUpdateRequest r;
    r.Kind = TUpdateKind::Insert;
    r.TableName = QStringLiteral("NM_RUVEL");
    // Every field goes in with the same fixed true and an empty Variant before its value, so the
    // calls below differ only in name, type, key flag and value.
    auto add = [&](const char* name, TFieldType type, bool key, const Variant& value) {
        r.Fields.push_back({QString::fromLatin1(name), type, key, true, Variant(), value});
    };
    add("COD_EMPR", ftSmallint, true, Variant(int16_t(1)));
    add("COD_EMPL", ftFloat, true, Variant(1001.0));
    add("NRO_CONT", ftString, true, Variant("C-1001"));
    // Of the fields flagged as key, this is the one that changes with `number`: 0 gives 501 and 1
    // gives 502. A case that applies two records therefore posts two different keys.
    add("RMT_SOUV", ftInteger, true, Variant(int32_t(501 + number)));
    add("MES_PAGO", ftSmallint, true, Variant(int16_t(2)));
    add("ANO_PAGO", ftSmallint, true, Variant(int16_t(2024)));
    // NoveltyOf puts the same `number` in its array, which ties the statement to the payment last
    // applied.
    add("RMT_RUVE", ftInteger, false, Variant(number));
    add("EST_SOLI", ftFixedChar, false, Variant("A"));
    return r;
}

// The novelty of that record, as the module sends it.
Variant NoveltyOf(int32_t number)
{
    const QString sql = QString::fromUtf16(kNovedInsertHead) + QStringLiteral("815")
        + QString::fromUtf16(kNovedInsertTail);
    const TDateTime day = TDateTime::EncodeDate(2024, 2, 29);
    // The statement text must come first, with its values after it in order; the "refused" step
    // passes an array holding a statement alone. Only `number` differs between calls.
    return VarArrayOf({sql, int32_t(1), 1001.0, "C-1001", int32_t(77), number, day, day, uint8_t(0), 1234.5, uint8_t(0),
                       uint8_t(0), int32_t(10), int32_t(501), "ANA", day, "A"});
}

struct UnidadCaso {
    const char* name;
    // Steps: "start", "commit", "rollback", "apply" (the next record), "execute" (the novelty of
    // the last record), "refused" (a statement the database refuses), "release" (the server goes).
    QStringList steps;
    QStringList raised;  // the messages of the steps that raised, in order
    int records;  // rows of NM_RUVEL afterwards
    int novelties;  // rows of NM_NOVED afterwards
    // Compared only while the test still holds the server, so it has no effect in a case that ends
    // with "release".
    bool open;  // a unit still open at the end
};
// GoogleTest finds this overload through the type's namespace and prints the case name in its
// reports, not the raw bytes of the struct.
void PrintTo(const UnidadCaso& c, std::ostream* os)
{
    *os << c.name;
}

class AppServerUnitOfWork : public ::testing::TestWithParam<UnidadCaso> { };

TEST_P(AppServerUnitOfWork, StoresWhatItsStepsCommit)
{
    // Declared before the server so that it is destroyed after it: the test lets go of its server
    // pointer while the database still exists.
    TestDatabase db;
    std::shared_ptr<TAppServer> server = db.Server();
    QStringList raised;
    // "apply" increments before use, so the first record is number 0, and "execute" then reuses
    // that number. A case that executes before any apply would send -1.
    int32_t number = -1;
    for (const QString& step : GetParam().steps) {
        // The try sits inside the loop, so a step that raises is noted and the next one still
        // runs. In "start, apply, start, execute, commit" the second start raises, yet the last
        // two steps complete the first unit.
        try {
            if (step == QLatin1String("start")) server->StartTransaction();
            else if (step == QLatin1String("commit")) server->Commit();
            else if (step == QLatin1String("rollback")) server->Rollback();
            else if (step == QLatin1String("apply"))
                server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), NewPayment(++number));
            else if (step == QLatin1String("execute") || step == QLatin1String("refused")) {
                Variant values = step == QLatin1String("execute")
                    ? NoveltyOf(number)
                    : VarArrayOf({Variant("INSERT INTO NM_NOVED (NO_SUCH) VALUES (1)")});
                Variant output;
                WideString error;
                // EjecutarSQL reports a refused statement by returning 1, so a fixed text is
                // recorded to keep it in sequence with the messages of the exceptions. The
                // database's own wording in `error` is not compared.
                if (server->EjecutarSQL(values, output, error) == 1) raised << QStringLiteral("EjecutarSQL failed");
            } else if (step == QLatin1String("release")) server.reset();
            else FAIL() << "unknown step " << step.toStdString();
        } catch (const Exception& e) {
            raised << e.Message();
        }
    }
    EXPECT_EQ(GetParam().raised, raised);
    // The counts are taken while a unit may still be open. With "start, apply, execute" both must
    // be 0, although the server has already written the two rows inside its unit.
    EXPECT_EQ(GetParam().records, db.Count(QStringLiteral("NM_RUVEL")));
    EXPECT_EQ(GetParam().novelties, db.Count(QStringLiteral("NM_NOVED")));
    // After "release" the pointer is null and there is no server left to ask.
    if (server) {
        EXPECT_EQ(GetParam().open, server->InTransaction());
    }
}

// Both texts are compared whole with what the server raises, accents included, so rewording a
// message there means changing it here.
const QString kAbierta = QStringLiteral("Ya hay una transacción activa");
const QString kNinguna = QStringLiteral("No hay ninguna transacción activa");

// After the steps, each case lists the raised messages, the payment rows, the novelty rows and the
// open flag. In the last case record 0 is committed, then record 1 and its novelty are rolled
// back, which leaves 1 and 0. The case name becomes part of the test name, so it must be unique
// and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    AppServer, AppServerUnitOfWork,
    ::testing::Values(
        UnidadCaso {"CommitStoresTheRowAndTheStatement", {"start", "apply", "execute", "commit"}, {}, 1, 1, false},
        UnidadCaso {"RollbackStoresNeither", {"start", "apply", "execute", "rollback"}, {}, 0, 0, false},
        UnidadCaso {"WithoutAUnitEachStoresAtOnce", {"apply", "execute"}, {}, 1, 1, false},
        UnidadCaso {"UnitStaysOpenUntilItEnds", {"start", "apply", "execute"}, {}, 0, 0, true},
        UnidadCaso {"NestedStartIsRefusedAndTheOpenUnitGoesOn",
                    {"start", "apply", "start", "execute", "commit"},
                    {kAbierta},
                    1,
                    1,
                    false},
        UnidadCaso {
            "NestedStartThenRollbackStoresNothing", {"start", "apply", "start", "rollback"}, {kAbierta}, 0, 0, false},
        UnidadCaso {"CommitWithoutAUnitIsRefused", {"apply", "commit"}, {kNinguna}, 1, 0, false},
        UnidadCaso {"SecondCommitIsRefused", {"start", "apply", "commit", "commit"}, {kNinguna}, 1, 0, false},
        UnidadCaso {"RollbackWithoutAUnitDoesNothing", {"apply", "rollback", "execute"}, {}, 1, 1, false},
        UnidadCaso {"RefusedStatementThenRollbackStoresNothing",
                    {"start", "apply", "refused", "rollback"},
                    {"EjecutarSQL failed"},
                    0,
                    0,
                    false},
        UnidadCaso {"ReleasedServerStoresNothingOfItsUnit", {"start", "apply", "execute", "release"}, {}, 0, 0, false},
        UnidadCaso {"NextUnitAfterACommit",
                    {"start", "apply", "commit", "start", "apply", "execute", "rollback"},
                    {},
                    1,
                    0,
                    false}),
    [](const ::testing::TestParamInfo<UnidadCaso>& info) { return std::string(info.param.name); });

TEST(AppServerUnitOfWorkIsolation, AnotherConnectionSeesTheUnitOnlyOnceCommitted)
{
    TestDatabase db;
    std::shared_ptr<TAppServer> server = db.Server();
    server->StartTransaction();
    server->ApplyUpdate(QStringLiteral("DtsPNmRuvel"), NewPayment(0));
    Variant values = NoveltyOf(0);
    Variant output;
    WideString error;
    // An ASSERT, because the zero counts below would prove nothing if the statement had failed and
    // written no row.
    ASSERT_EQ(0, server->EjecutarSQL(values, output, error)) << error.toStdString();
    // The server itself reads what its unit wrote; nobody else does yet.
    EXPECT_EQ(1u, server->GetRecords(QStringLiteral("DtsPNmRuvel"), QString(), TParams()).Rows.size());
    // These zeros count only because GetRecords has just returned the row through the server: it
    // is written, but not yet visible outside the unit.
    EXPECT_EQ(0, db.Count(QStringLiteral("NM_RUVEL")));
    EXPECT_EQ(0, db.Count(QStringLiteral("NM_NOVED")));
    server->Commit();
    EXPECT_EQ(1, db.Count(QStringLiteral("NM_RUVEL")));
    EXPECT_EQ(1, db.Count(QStringLiteral("NM_NOVED")));
}

}  // namespace
