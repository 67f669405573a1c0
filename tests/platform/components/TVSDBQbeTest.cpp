// The query-by-example button on a fresh database: what the user types reaches the server only as
// bound parameters (the trace shows the statement and the values) and finds the rows that match
// it literally; Vquery's conditions; the dialog driven as a user would.

#include "ComponentsFixture.h"

#include "platform/appserver/TSqlSchema.h"
#include "platform/components/SClientDataSet.h"
#include "platform/components/TVSDBQbe.h"
#include "platform/components/TVSDBQbeDialogo.h"
#include "platform/data/TField.h"
#include "platform/data/TFieldType.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Checks that query-by-example turns typed conditions into a statement with numbered parameters
// and reopens the dataset with it. Bind() opens a base statement and hands the dataset to the
// button; conditions are then given by AplicarCondiciones(), by Vquery() or by the dialog that
// Click() opens. Each typed value is read by its field's type first, so a bad one stops before the
// server. The tests compare the last open in the trace, meaning its SQL and its parameters, with
// the rows the dataset then shows. A refused statement must leave the earlier one in force.
const QString kEmpleados = QStringLiteral("SELECT COD_EMPL, APE_EMPL, NOM_EMPL FROM BI_EMPLE");
// Already has a WHERE clause, so added conditions must start with AND. Its columns are qualified
// and one has an alias, so the name of a field and the column to compare differ.
const QString kSolicitudes = QStringLiteral(
    "SELECT DISTINCT A.RMT_SOUV, A.COD_EMPL, A.NRO_CONT, B.APE_EMPL, B.NOM_EMPL, B.COD_INTE AS DtfCodInte FROM "
    "NM_SOUVR A, BI_EMPLE B WHERE A.EST_SOLI = 'N' AND A.COD_EMPL = B.COD_EMPL AND A.COD_EMPR = 1");

class Qbe : public ComponentsTest {
protected:
    void SetUp() override
    {
        ComponentsTest::SetUp();
        connection = Connect();
        query.SetProviderName(QStringLiteral("DtsPTemporal"));
        query.SetRemoteServer(connection.get());
        Bind(kEmpleados);
    }

    // The dataset is closed while its statement changes and given to the button once open, so the
    // new statement becomes the base that conditions are added to. A test may call it again to
    // change the base.
    void Bind(const QString& sql)
    {
        query.Close();
        query.SetCommandText(sql);
        query.Open();
        qbe.SetDataset(&query);
    }

    // The employee codes of the rows shown, in order.
    QString Codes()
    {
        QStringList codes;
        // Leaves the cursor past the last row, so a test that needs a certain record must move to
        // it afterwards.
        for (query.First(); !query.Eof(); query.Next())
            codes << query.FieldByName(QStringLiteral("COD_EMPL"))->AsString();
        return codes.join(u',');
    }

    std::unique_ptr<SDCOMConnection> connection;
    SClientDataSet query;
    TVSDBQbe qbe;
};

// One typed value with what it must become: the text added to the statement, the value bound and
// the employees found.
struct LiteralCase {
    const char* name;
    const char* field;
    TQbeOperador op;
    const char* value;
    bool upper;  // SQLUpperCase
    const char* condition;  // what follows the base statement
    const char* bound;  // the value of QBE_1 as the server received it
    const char* codes;  // rows found
    friend void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name; }
};

class QbeLiteral : public Qbe, public ::testing::WithParamInterface<LiteralCase> { };

TEST_P(QbeLiteral, FindsWhatWasTypedAndNothingElse)
{
    const LiteralCase& c = GetParam();
    // Must be set before the conditions are applied, because it changes the statement that is
    // composed.
    qbe.SetSQLUpperCase(c.upper);
    qbe.AplicarCondiciones({{QString::fromUtf8(c.field), c.op, QString::fromUtf8(c.value)}});

    EXPECT_EQ(QString::fromUtf8(c.codes), Codes());
    const std::vector<SqlTraceLine> opens = Opens();
    ASSERT_FALSE(opens.empty());
    const SqlTraceLine& last = opens.back();
    // Compared whole, so nothing typed can have slipped into the statement; it may appear only in
    // the parameter below.
    EXPECT_EQ(kEmpleados + QString::fromUtf8(c.condition), last.Sql);
    ASSERT_EQ(size_t(1), last.Params.size());
    EXPECT_EQ(QStringLiteral("QBE_1"), last.Params[0].Name);
    EXPECT_EQ(QStringLiteral("String"), last.Params[0].Type);
    // Equal to the typed text for plain comparisons. For a pattern search it is the escaped text
    // with its percent signs added.
    EXPECT_EQ(QString::fromUtf8(c.bound), last.Params[0].Text());
    // Nothing the user typed ran as a statement.
    EXPECT_EQ(QStringList {QStringLiteral("5")}, db.Dump(QStringLiteral("SELECT COUNT(*) FROM BI_EMPLE")));
}

// In the pattern cases a typed % or _ gets an exclamation mark before it: "%" becomes "%!%%" and
// finds only 105, whose surname has that character. "Begins with" adds a percent sign at the end
// alone. With upper case on, the value is bound as typed and the statement converts both sides. A
// text with OR finds 103 because that is the surname stored there, and another like it finds
// nobody.
INSTANTIATE_TEST_SUITE_P(
    Values, QbeLiteral,
    ::testing::Values(LiteralCase {"quote_semicolon_drop", "APE_EMPL", TQbeOperador::Igual, "O';DROP TABLE BI_EMPLE;--",
                                   false, " WHERE APE_EMPL = :QBE_1", "O';DROP TABLE BI_EMPLE;--", "102"},
                      LiteralCase {"or_always_true_matching_one_row", "APE_EMPL", TQbeOperador::Igual, "X' OR '1'='1",
                                   false, " WHERE APE_EMPL = :QBE_1", "X' OR '1'='1", "103"},
                      LiteralCase {"or_always_true_matching_none", "APE_EMPL", TQbeOperador::Igual, "' OR 1=1 --",
                                   false, " WHERE APE_EMPL = :QBE_1", "' OR 1=1 --", ""},
                      LiteralCase {"upper_case_both_sides", "APE_EMPL", TQbeOperador::Igual,
                                   "o';drop table bi_emple;--", true, " WHERE UPPER(APE_EMPL) = UPPER(:QBE_1)",
                                   "o';drop table bi_emple;--", "102"},
                      LiteralCase {"percent_is_no_wildcard", "APE_EMPL", TQbeOperador::Contiene, "%", false,
                                   " WHERE APE_EMPL LIKE :QBE_1 ESCAPE '!'", "%!%%", "105"},
                      LiteralCase {"underscore_is_no_wildcard", "APE_EMPL", TQbeOperador::Contiene, "_R", false,
                                   " WHERE APE_EMPL LIKE :QBE_1 ESCAPE '!'", "%!_R%", "105"},
                      LiteralCase {"begins_with_quote_text", "APE_EMPL", TQbeOperador::ComienzaPor, "o';d", true,
                                   " WHERE UPPER(APE_EMPL) LIKE UPPER(:QBE_1) ESCAPE '!'", "o';d%", "102"},
                      LiteralCase {"sql_words_in_a_name", "NOM_EMPL", TQbeOperador::Distinto,
                                   "ANA' UNION SELECT * FROM GN_USUAR --", false, " WHERE NOM_EMPL <> :QBE_1",
                                   "ANA' UNION SELECT * FROM GN_USUAR --", "101,102,103,104,105"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the user types is read as the field layer reads a text of the field's type (blanks
// around it dropped): the server gets that value, and a text that is none is refused.
struct ReadingCase {
    const char* name;
    const char* field;
    const char* typed;
    // Null marks a text that must be refused; the two fields after it are then null as well.
    const char* type;  // of QBE_1, as the server received it
    const char* bound;  // QBE_1 as the server received it
    const char* codes;  // RMT_SOUV of the rows found
    friend void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }
};

class QbeReading : public Qbe, public ::testing::WithParamInterface<ReadingCase> { };

TEST_P(QbeReading, IsTheFieldLayersReadingOfTheText)
{
    const ReadingCase& c = GetParam();
    Bind(QStringLiteral("SELECT RMT_SOUV, COD_EMPR, COD_EMPL, FEC_SOLI FROM NM_SOUVR"));
    // Gives request 12 a known date for the date cases to find.
    db.Exec(QStringLiteral("UPDATE NM_SOUVR SET FEC_SOLI = '2024-03-05 00:00:00.000' WHERE RMT_SOUV = 12"));
    const QString field = QString::fromLatin1(c.field), typed = QString::fromUtf8(c.typed);
    Variant read;
    // Reads the same text directly, so the test can hold the server's value against this reading
    // as well as against the table of cases.
    const TTextRead reading = ReadFieldText(query.FieldByName(field)->DataType(), Trim(typed), read);
    // Counted after Bind(), which opens the dataset too; from here a refused text must add
    // nothing.
    const size_t before = Opens().size();
    QString message;
    try {
        qbe.AplicarCondiciones({{field, TQbeOperador::Igual, typed}});
    } catch (const Exception& e) {
        message = e.Message();
    }
    if (!c.type) {
        EXPECT_NE(TTextRead::Ok, reading);
        // The message quotes the text as it was typed, before blanks are dropped.
        EXPECT_EQ(QStringLiteral("'%1' no es un valor válido para el campo '%2'").arg(typed, field), message);
        EXPECT_EQ(before, Opens().size());
        return;
    }
    ASSERT_EQ(TTextRead::Ok, reading);
    EXPECT_EQ(QString(), message);
    // A copy, so it does not depend on how long the list from Opens() lives.
    const SqlTraceLine last = Opens().back();
    ASSERT_EQ(size_t(1), last.Params.size());
    EXPECT_EQ(QString::fromLatin1(c.type), last.Params[0].Type);
    EXPECT_EQ(QString::fromUtf8(c.bound), last.Params[0].Text());
    // Dates are put in the server's text form before comparing; other types already give the same
    // text.
    EXPECT_EQ(read.VarType() == varDate ? SqlDateTimeText(read.AsDateTime()) : read.AsString(), last.Params[0].Text());
    QStringList codes;
    for (query.First(); !query.Eof(); query.Next()) codes << query.FieldByName(QStringLiteral("RMT_SOUV"))->AsString();
    EXPECT_EQ(QString::fromLatin1(c.codes), codes.join(u','));
}

// "$1" is hexadecimal for 1. 65537 is refused because 16 bits would leave 65537 - 65536 = 1, which
// would find rows nobody asked for. 1.04E2 is 104, the employee of request 13, while a comma in a
// number is refused. Dates are read day first, so 05/03/2024 is March 5th, and February 30th does
// not exist.
INSTANTIATE_TEST_SUITE_P(
    Texts, QbeReading,
    ::testing::Values(ReadingCase {"SmallintWithBlanks", "COD_EMPR", " 1 ", "Smallint", "1", "11,12,13"},
                      ReadingCase {"SmallintInHex", "COD_EMPR", "$1", "Smallint", "1", "11,12,13"},
                      ReadingCase {"SmallintTooBig", "COD_EMPR", "65537", nullptr, nullptr, nullptr},
                      ReadingCase {"Integer", "RMT_SOUV", "12", "Integer", "12", "12"},
                      ReadingCase {"IntegerWithAFraction", "RMT_SOUV", "12.5", nullptr, nullptr, nullptr},
                      ReadingCase {"FloatWithExponent", "COD_EMPL", "1.04E2", "Float", "104", "13"},
                      ReadingCase {"FloatWithThousands", "COD_EMPL", "1,04", nullptr, nullptr, nullptr},
                      ReadingCase {"Date", "FEC_SOLI", "05/03/2024", "DateTime", "2024-03-05 00:00:00.000", "12"},
                      ReadingCase {"DateOfNoMonth", "FEC_SOLI", "30/02/2024", nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Qbe, ValuesAreTypedByTheirFieldAndJoinedByAnd)
{
    // The blanks around 102 are dropped. From 102 up and below 105 leaves 102, 103 and 104. The
    // null test takes no value, so three conditions bind only two parameters.
    qbe.AplicarCondiciones({{QStringLiteral("COD_EMPL"), TQbeOperador::MayorIgual, QStringLiteral(" 102 ")},
                            {QStringLiteral("COD_EMPL"), TQbeOperador::Menor, QStringLiteral("105")},
                            {QStringLiteral("NOM_EMPL"), TQbeOperador::NoEsNulo, QString()}});
    EXPECT_EQ(QStringLiteral("102,103,104"), Codes());
    const SqlTraceLine last = Opens().back();
    EXPECT_EQ(kEmpleados + QStringLiteral(" WHERE COD_EMPL >= :QBE_1 AND COD_EMPL < :QBE_2 AND NOM_EMPL IS NOT NULL"),
              last.Sql);
    ASSERT_EQ(size_t(2), last.Params.size());
    EXPECT_EQ(QStringLiteral("Float"), last.Params[0].Type);  // COD_EMPL is a DOUBLE PRECISION column
    // Compared as numbers, because the column's type decides how the value is bound.
    EXPECT_EQ(102.0, last.Params[0].Value.toDouble());
    EXPECT_EQ(105.0, last.Params[1].Value.toDouble());
}

TEST_F(Qbe, AValueThatIsNoNumberStopsBeforeAnythingReachesTheServer)
{
    // The count is taken before the attempt; an equal count afterwards proves that the text was
    // refused on this side of the connection.
    const size_t before = Opens().size();
    try {
        qbe.AplicarCondiciones({{QStringLiteral("COD_EMPL"), TQbeOperador::Igual, QStringLiteral("102 OR 1=1")}});
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(QStringLiteral("'102 OR 1=1' no es un valor válido para el campo 'COD_EMPL'"), e.Message());
    }
    EXPECT_EQ(before, Opens().size());
    // The refusal comes before the dataset is touched: statement and rows are those of before.
    EXPECT_EQ(kEmpleados, query.CommandText());
    EXPECT_EQ(5, query.RecordCount());
}

struct NoFitCase {
    const char* name;
    const char* value;
};

class QbeNoFit : public Qbe, public ::testing::WithParamInterface<NoFitCase> { };

// A number that the field's integer type cannot hold stops before the server, never searched wrapped.
TEST_P(QbeNoFit, AnIntegerThatDoesNotFitStopsBeforeTheServer)
{
    // RMT_SOUV is an integer field of this statement; the employees have none.
    Bind(kSolicitudes);
    const size_t before = Opens().size();
    const QString value = QString::fromLatin1(GetParam().value);
    try {
        qbe.AplicarCondiciones({{QStringLiteral("RMT_SOUV"), TQbeOperador::Igual, value}});
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(QStringLiteral("'%1' no es un valor válido para el campo 'RMT_SOUV'").arg(value), e.Message());
    }
    EXPECT_EQ(before, Opens().size());
}

// The first value is 2^64 + 1000 and the second 2^64 + 100, so cut to 64 bits they would search
// for 1000 and 100. The third is 2^32 + 1, which cut to 32 bits would be 1.
INSTANTIATE_TEST_SUITE_P(Values, QbeNoFit,
                         ::testing::Values(NoFitCase {"wraps_to_1000", "18446744073709552616"},
                                           NoFitCase {"hex_wraps_to_100", "0x10000000000000064"},
                                           NoFitCase {"beyond_32_bits", "4294967297"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Qbe, OnlyTheDatasetsOwnFieldsCanBeQueried)
{
    // The first is a column of the table that the statement does not select, the second a piece of
    // SQL and the third an empty name. A field's name goes into the statement as text and cannot
    // be bound, so it has to match one of the dataset's fields.
    for (const QString& field : {QStringLiteral("COD_INTE"), QStringLiteral("APE_EMPL = APE_EMPL OR 1"), QString()}) {
        TParams params;
        try {
            // Composes the statement and its parameters without opening anything, so the check on
            // the name is seen by itself.
            qbe.ComponerSentencia({{field, TQbeOperador::Igual, QStringLiteral("X")}}, params);
            // Records the failure and goes on, so the remaining names are still tried.
            ADD_FAILURE() << field.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(QStringLiteral("El campo '%1' no se puede consultar").arg(field), e.Message());
        }
    }
}

TEST_F(Qbe, QualifiedAndAliasedColumnsOfTheSelectListAreUsedAfterAnd)
{
    Bind(kSolicitudes);
    qbe.Tag = 1;
    qbe.AplicarCondiciones({{QStringLiteral("COD_EMPL"), TQbeOperador::Igual, QStringLiteral("102")},
                            {QStringLiteral("DtfCodInte"), TQbeOperador::Igual, QStringLiteral("I102")}});
    EXPECT_EQ(QStringLiteral("102"), Codes());
    // Each field is traced back to its expression in the select list: COD_EMPL to A.COD_EMPL,
    // which alone would be ambiguous between the two tables, and DtfCodInte to B.COD_INTE, since
    // standard SQL does not let WHERE use an alias.
    EXPECT_EQ(kSolicitudes + QStringLiteral(" AND A.COD_EMPL = :QBE_1 AND B.COD_INTE = :QBE_2"), Opens().back().Sql);
}

// The condition brings its own WHERE or AND, chosen to suit the base that lookup selects.
struct VqueryCase {
    const char* name;
    bool lookup;  // the statement with a WHERE clause
    const char* condition;
    int rows;
    friend void PrintTo(const VqueryCase& c, std::ostream* os) { *os << c.name; }
};

class QbeVquery : public Qbe, public ::testing::WithParamInterface<VqueryCase> { };

TEST_P(QbeVquery, AppendsTheConditionAndReopens)
{
    const VqueryCase& c = GetParam();
    const QString base = c.lookup ? kSolicitudes : kEmpleados;
    Bind(base);
    qbe.Inicializar(false);
    qbe.Vquery(QString::fromUtf8(c.condition));
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(c.rows, query.RecordCount());
    // The text is added exactly as given, with no keyword or blank put in between; it is SQL
    // written by the caller and not a value from the user.
    EXPECT_EQ(base + QString::fromUtf8(c.condition), Opens().back().Sql);
    // Even with no rows the dataset has its fields, so controls tied to them still find them.
    EXPECT_NE(nullptr, query.FindField(QStringLiteral("COD_EMPL")));
}

// WHERE 1=0 and AND 1=0 empty the dataset. An empty condition opens the base alone: 5 employees,
// or the 2 requests the lookup finds.
INSTANTIATE_TEST_SUITE_P(Conditions, QbeVquery,
                         ::testing::Values(VqueryCase {"where_none", false, " WHERE 1=0", 0},
                                           VqueryCase {"and_none", true, " AND 1=0", 0},
                                           VqueryCase {"all_rows", false, "", 5},
                                           VqueryCase {"all_rows_of_the_lookup", true, "", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Qbe, InicializarTakesTheCurrentStatementAsBaseAndForgetsConditions)
{
    qbe.AplicarCondiciones({{QStringLiteral("COD_EMPL"), TQbeOperador::Igual, QStringLiteral("101")}});
    ASSERT_EQ(size_t(1), qbe.Condiciones().size());
    // Closed and given another statement directly, without the button being told; the call below
    // is what makes it notice.
    query.Close();
    query.SetCommandText(kSolicitudes);
    qbe.Inicializar(true);
    EXPECT_EQ(kSolicitudes, qbe.SentenciaBase());
    EXPECT_TRUE(qbe.Condiciones().empty());
    // The dataset was closed above, so having rows shows that passing true opened it again.
    EXPECT_EQ(2, query.RecordCount());
}

TEST_F(Qbe, DatesAreReadWithTheDateFormatText)
{
    Bind(QStringLiteral("SELECT COD_EMPR, CAS_CONT, FEC_REGI FROM WF_TAREA"));
    // The two rows have day and month exchanged, so reading the text the wrong way finds the other
    // row and is noticed, instead of finding none.
    db.Exec(
        QStringLiteral("INSERT INTO WF_TAREA (COD_EMPR, CAS_CONT, FEC_REGI) VALUES (1, 1, '2024-03-05 00:00:00.000')"));
    db.Exec(
        QStringLiteral("INSERT INTO WF_TAREA (COD_EMPR, CAS_CONT, FEC_REGI) VALUES (1, 2, '2024-05-03 00:00:00.000')"));
    qbe.Inicializar(true);
    // The process reads day first and the button month first; the switch two lines down decides
    // which of them counts.
    FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    qbe.SetFormatoFecha(QStringLiteral("MM/dd/yyyy"));
    qbe.SetUsarFormatoFecha(true);
    qbe.AplicarCondiciones({{QStringLiteral("FEC_REGI"), TQbeOperador::Igual, QStringLiteral("03/05/2024")}});
    ASSERT_EQ(1, query.RecordCount());
    EXPECT_EQ(1, query.FieldByName(QStringLiteral("CAS_CONT"))->AsInteger());  // March 5th
    const SqlTraceLine last = Opens().back();
    EXPECT_EQ(QStringLiteral("DateTime"), last.Params.at(0).Type);
    EXPECT_EQ(QStringLiteral("2024-03-05 00:00:00.000"), last.Params.at(0).Text());
    EXPECT_EQ(QStringLiteral("dd/mm/yyyy"), FormatSettings().ShortDateFormat);  // the process's stays

    // Same text, now read with the process's format: 03/05/2024 becomes May 3rd. That one row is
    // found also shows that new conditions replace the earlier ones; joined by AND the two dates
    // would find nothing.
    qbe.SetUsarFormatoFecha(false);
    qbe.AplicarCondiciones({{QStringLiteral("FEC_REGI"), TQbeOperador::Igual, QStringLiteral("03/05/2024")}});
    ASSERT_EQ(1, query.RecordCount());
    EXPECT_EQ(2, query.FieldByName(QStringLiteral("CAS_CONT"))->AsInteger());  // May 3rd
}

TEST_F(Qbe, TheDialogOffersTheFieldsAndItsConditionsReopenTheDataset)
{
    qbe.SetSQLUpperCase(true);
    QStringList offered;
    // Runs inside Click(), in place of the user: it notes the fields offered, fills in one
    // condition and accepts.
    modal = [&](TForm& form) {
        auto& dialog = dynamic_cast<TVSDBQbeDialogo&>(form);
        for (int row = 0; row < dialog.Filas(); ++row) offered << dialog.CampoDeFila(row);
        EXPECT_TRUE(dialog.SetCondicion(QStringLiteral("APE_EMPL"), TQbeOperador::Contiene, QStringLiteral("';DROP")));
        // "Contains" makes no sense for a number, so the dialog refuses the pair and the condition
        // above stays the only one.
        EXPECT_FALSE(dialog.SetCondicion(QStringLiteral("COD_EMPL"), TQbeOperador::Contiene, QStringLiteral("1")));
        return mrOk;
    };
    EXPECT_TRUE(qbe.Click());
    EXPECT_EQ(1, modals);
    EXPECT_EQ((QStringList {QStringLiteral("COD_EMPL"), QStringLiteral("APE_EMPL"), QStringLiteral("NOM_EMPL")}),
              offered);
    EXPECT_EQ(QStringLiteral("102"), Codes());
    EXPECT_EQ(kEmpleados + QStringLiteral(" WHERE UPPER(APE_EMPL) LIKE UPPER(:QBE_1) ESCAPE '!'"), Opens().back().Sql);

    // The next time the dialog shows the conditions in force.
    QString shownValue;
    modal = [&](TForm& form) {
        auto& dialog = dynamic_cast<TVSDBQbeDialogo&>(form);
        const std::vector<TQbeCondicion> c = dialog.Condiciones();
        // Set only when there is exactly one condition, so the comparison below also fails if some
        // were lost or added.
        if (c.size() == 1) shownValue = c[0].Valor;
        return mrCancel;
    };
    // Taken before the second click. Walking the rows opens nothing, so an equal count afterwards
    // means that the cancelled dialog left the dataset alone.
    const size_t opens = Opens().size();
    EXPECT_TRUE(qbe.Click());
    EXPECT_EQ(QStringLiteral("';DROP"), shownValue);
    EXPECT_EQ(opens, Opens().size());  // cancelled: nothing reopened
    EXPECT_EQ(QStringLiteral("102"), Codes());
}

TEST_F(Qbe, ADialogValueWithoutOperatorMeansEqualAndABadOneIsShown)
{
    modal = [](TForm& form) {
        auto& dialog = dynamic_cast<TVSDBQbeDialogo&>(form);
        // No operator is given here, only the value.
        dialog.SetCondicion(QStringLiteral("COD_EMPL"), QStringLiteral("abc"));
        return mrOk;
    };
    // Accepting the dialog is not enough: the value is read after that, and a bad one makes the
    // click return false with the reason shown and the old statement kept.
    EXPECT_FALSE(qbe.Click());
    EXPECT_EQ(QStringList {QStringLiteral("'abc' no es un valor válido para el campo 'COD_EMPL'")}, shown);
    EXPECT_EQ(kEmpleados, query.CommandText());
    EXPECT_EQ(5, query.RecordCount());

    // The list keeps growing during a test, so it is emptied before expecting no message.
    shown.clear();
    modal = [](TForm& form) {
        dynamic_cast<TVSDBQbeDialogo&>(form).SetCondicion(QStringLiteral("COD_EMPL"), QStringLiteral("104"));
        return mrOk;
    };
    EXPECT_TRUE(qbe.Click());
    EXPECT_EQ(QStringList(), shown);
    EXPECT_EQ(QStringLiteral("104"), Codes());
    EXPECT_EQ(kEmpleados + QStringLiteral(" WHERE COD_EMPL = :QBE_1"), Opens().back().Sql);
}

// Works the dialog with real key events. ShowModal() blocks until the dialog ends, so each set of
// keys is queued beforehand and runs once the modal loop is turning.
TEST_F(Qbe, TheDialogIsUsedFromTheKeyboard)
{
    Application->OnShowModal = nullptr;  // the real modal loop
    TVSDBQbeDialogo dialog;
    dialog.Cargar(qbe.CamposConsultables(), {});
    // Tab goes from a row's operator to its value, and from there to the operator of the next row.
    EXPECT_EQ(static_cast<QWidget*>(dialog.Valor(0)), dialog.Operador(0)->nextInFocusChain());
    EXPECT_EQ(static_cast<QWidget*>(dialog.Operador(1)), dialog.Valor(0)->nextInFocusChain());
    QMetaObject::invokeMethod(
        &dialog,
        [&] {
            // Row 1 is the surname, as the fields come in the order of the statement. No operator
            // is chosen, so the condition expected is "equal", and Return in a value accepts the
            // dialog.
            QTest::keyClicks(dialog.Valor(1), QStringLiteral("GOMEZ"));
            QTest::keyClick(dialog.Valor(1), Qt::Key_Return);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(mrOk, dialog.ShowModal());
    EXPECT_EQ((std::vector<TQbeCondicion> {{QStringLiteral("APE_EMPL"), TQbeOperador::Igual, QStringLiteral("GOMEZ")}}),
              dialog.Condiciones());

    // A refused value keeps the dialog open with the reason shown.
    dialog.Validar = [this](const std::vector<TQbeCondicion>& c) {
        // Composing is enough to check the values, because it throws on a bad one and opens
        // nothing. The parameters it fills are thrown away.
        TParams params;
        qbe.ComponerSentencia(c, params);
    };
    bool stillOpen = false;
    QMetaObject::invokeMethod(
        &dialog,
        [&] {
            QTest::keyClicks(dialog.Valor(0), QStringLiteral("abc"));
            QTest::keyClick(dialog.Valor(0), Qt::Key_Return);
            // Looked at between the two keys: still visible means that Return was refused. The
            // Escape after it is needed to end the loop, or ShowModal() would not return.
            stillOpen = dialog.isVisible();
            QTest::keyClick(dialog.Valor(0), Qt::Key_Escape);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(mrCancel, dialog.ShowModal());
    EXPECT_TRUE(stillOpen);

    // Enter on a button presses that button (Aceptar would give mrOk).
    dialog.Limpiar();
    QPushButton* cancel = nullptr;
    // The button is found by its caption, which includes the ampersand that marks its shortcut
    // letter.
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("&Cancelar")) cancel = b;
    // Stops here if the caption was not found, since the queued call uses the pointer.
    ASSERT_NE(nullptr, cancel);
    QMetaObject::invokeMethod(
        &dialog,
        [&] {
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Return);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(mrCancel, dialog.ShowModal());
    // One message in all: the refusal of "abc" was shown once, and neither the Escape nor the
    // cancel button added another.
    EXPECT_EQ(QStringList {QStringLiteral("'abc' no es un valor válido para el campo 'COD_EMPL'")}, shown);
}

TEST_F(Qbe, AStatementTheServerRefusesPutsThePreviousOneBack)
{
    // Conditions go at the end of the base, so here WHERE would follow ORDER BY, which is not
    // valid SQL. It gives a statement that composes well and fails only when the server opens it.
    Bind(QStringLiteral("SELECT COD_EMPL, APE_EMPL, NOM_EMPL FROM BI_EMPLE ORDER BY COD_EMPL"));
    EXPECT_THROW(qbe.AplicarCondiciones({{QStringLiteral("COD_EMPL"), TQbeOperador::Igual, QStringLiteral("101")}}),
                 EDatabaseError);
    EXPECT_EQ(QStringLiteral("SELECT COD_EMPL, APE_EMPL, NOM_EMPL FROM BI_EMPLE ORDER BY COD_EMPL"),
              query.CommandText());
    // The earlier statement is not only put back but opened again, so the user keeps the five
    // rows.
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(5, query.RecordCount());
    // The refused condition is not remembered either, so the dialog would not offer it as one in
    // force.
    EXPECT_TRUE(qbe.Condiciones().empty());
}

}  // namespace
