// The window built from its Designer file against the record view's and the record list's tables
// (tests/screen/layout/*.tsv), read once as data; and its whole layout against a golden file.

#include "ScreenFixture.h"

#include "support/GoldenFile.h"
#include "support/LayoutDump.h"

#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QVariant>

namespace {

// The rows of a tab-separated table; lines starting with '#' are comments, the first other line
// names the columns.
std::vector<QHash<QString, QString>> ReadTable(const char* name)
{
    QFile file(QStringLiteral(VNM_SOURCE_DIR "/tests/screen/layout/") + QLatin1String(name));
    // An unreadable file gives no rows; the callers' checks on the row count or on an empty list
    // turn that into a failure.
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList columns;
    std::vector<QHash<QString, QString>> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const QStringList cells = line.split(u'\t');
        if (columns.isEmpty()) {
            columns = cells;
            continue;
        }
        QHash<QString, QString> row;
        // Goes by the header's columns: a row with fewer cells gets empty strings for the rest,
        // and cells beyond the header are ignored.
        for (qsizetype i = 0; i < columns.size(); ++i) row.insert(columns[i], cells.value(i));
        rows.push_back(row);
    }
    return rows;
}

// A VCL setting of the control, when its class has it.
QVariant Setting(const QWidget* w, const char* name)
{
    // An invalid QVariant means that the class has no such property; callers test isValid() first
    // where that matters.
    return w->property(name);
}

class ScreenLayout : public ScreenTest { };

// Takes each row of registro.tsv as the expectation for one control, found by its object name:
// class, component name, group, label, bound field, then the settings. A failed ASSERT, as for a
// missing control, ends the whole test, while a failed EXPECT lets the remaining rows be checked.
TEST_F(ScreenLayout, EveryRecordControlHasItsGroupLabelBindingAndSettings)
{
    const auto rows = ReadTable("registro.tsv");
    // A fixed count, so that an unread or shortened table cannot pass with fewer checks.
    ASSERT_EQ(size_t(27), rows.size());
    for (const auto& row : rows) {
        const QString name = row.value(QStringLiteral("control"));
        SCOPED_TRACE(name.toStdString());
        auto* control = form->findChild<QWidget*>(name);
        ASSERT_NE(nullptr, control);
        EXPECT_EQ(row.value(QStringLiteral("class")), QString::fromLatin1(control->metaObject()->className()));
        auto* component = dynamic_cast<TComponent*>(control);
        ASSERT_NE(nullptr, component);
        EXPECT_EQ(name, QString(component->Name));  // one name: the object's
        auto* group = form->ScBFrmContenido->findChild<QWidget*>(row.value(QStringLiteral("group")));
        ASSERT_NE(nullptr, group);
        EXPECT_TRUE(group->isAncestorOf(control));

        QLabel* label = nullptr;
        // A label belongs to a control through its buddy link, not through its position.
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->buddy() == control) label = l;
        // A speed button without a label of its own is named by its caption.
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* speed = qobject_cast<QToolButton*>(control);
        const QString caption = label ? label->text() : speed ? speed->text() : QString();
        EXPECT_EQ(row.value(QStringLiteral("label")), caption);
        if (!row.value(QStringLiteral("labelName")).isEmpty()) {
            ASSERT_NE(nullptr, label);
            EXPECT_EQ(row.value(QStringLiteral("labelName")), label->objectName());
        }

        QString bound;
        // The controls name their field in one of three properties, depending on the class; for a
        // control with none `bound` stays empty, and the table's cell must then be empty too.
        for (const char* link : {"DataField", "DatField", "Campo"})
            if (Setting(control, link).isValid()) bound = Setting(control, link).toString();
        EXPECT_EQ(row.value(QStringLiteral("boundTo")), bound);
        if (auto* edit = qobject_cast<TDBEdit*>(control)) {
            EXPECT_EQ(form->dtsFrm, edit->DataSource());
            EXPECT_NE(nullptr, edit->Field());
        }

        // Comma-separated: bare words such as readonly are flags that `has` looks up, and
        // key=value entries are read by `valued`, which turns "hint=Notas" into "Notas" for the
        // key hint. Since the commas split first, a value cannot hold one.
        const QStringList settings = row.value(QStringLiteral("settings")).split(u',', Qt::SkipEmptyParts);
        auto has = [&](const char* s) { return settings.contains(QLatin1String(s)); };
        auto valued = [&](const char* key) {
            for (const QString& s : settings)
                if (s.startsWith(QLatin1String(key) + u'=')) return s.mid(qsizetype(qstrlen(key)) + 1);
            return QString();
        };
        // A data edit is checked both ways, so one that is disabled without the table saying so
        // fails; for other controls only a listed "disabled" is checked.
        if (has("disabled") || qobject_cast<TDBEdit*>(control)) {
            EXPECT_EQ(!has("disabled"), control->isEnabled());
        }
        if (Setting(control, "ReadOnly").isValid()) {
            EXPECT_EQ(has("readonly"), Setting(control, "ReadOnly").toBool());
        }
        if (Setting(control, "TabStop").isValid()) {
            EXPECT_EQ(!has("notabstop"), Setting(control, "TabStop").toBool());
        }
        if (has("flat")) {
            EXPECT_TRUE(Setting(control, "Flat").toBool());
        }
        if (!valued("hint").isEmpty()) {
            EXPECT_EQ(valued("hint"), Setting(control, "Hint").toString());
            EXPECT_EQ(valued("hint"), control->toolTip());  // shown as the tool tip
        }
        if (!valued("caption").isEmpty()) {
            ASSERT_NE(nullptr, button);
            EXPECT_EQ(valued("caption"), button->text());
        }
    }
}

TEST_F(ScreenLayout, TabGoesThroughTheRecordsControlsInTheTablesOrder)
{
    QStringList expected;
    for (const auto& row : ReadTable("registro.tsv"))
        if (row.value(QStringLiteral("tab")) == QLatin1String("yes")) expected << row.value(QStringLiteral("control"));
    ASSERT_FALSE(expected.isEmpty());

    QStringList order;
    QWidget* w = form->cmbEmpresa;
    // The focus chain is a ring, so the walk ends at the record list or back at the company box;
    // the bound of 200 keeps a chain that reaches neither from looping for ever.
    for (int guard = 0; guard < 200; ++guard) {
        w = w->nextInFocusChain();
        if (w == form->DBGFrm || w == form->cmbEmpresa) break;
        // Keeps the widgets of the record area that Tab can stop at; one that hands its focus on
        // to a proxy is left out.
        if (form->ScBFrmContenido->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            order << w->objectName();
    }
    EXPECT_EQ(expected, order);

    // From the month, Tab moves as a user expects.
    form->DBCmbMesPago->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->DBCmbMesPago, Qt::Key_Tab);
    EXPECT_EQ(QStringLiteral("EdtAno"), FocusName());
    Tab();
    EXPECT_EQ(QStringLiteral("DBEFechaPago"), FocusName());
}

TEST_F(ScreenLayout, TheRecordListHasTheTablesColumns)
{
    const auto rows = ReadTable("columnas.tsv");
    ASSERT_EQ(size_t(13), rows.size());
    ASSERT_EQ(int(rows.size()), form->DBGFrm->ColumnCount());
    for (int c = 0; c < int(rows.size()); ++c) {
        const auto& row = rows[size_t(c)];
        EXPECT_EQ(row.value(QStringLiteral("field")), form->DBGFrm->Columns()[size_t(c)].FieldName) << c;
        EXPECT_EQ(row.value(QStringLiteral("heading")), form->DBGFrm->ColumnTitle(c)) << c;
        // A Width of -1 marks a column that sets no width of its own; the others are compared by
        // the width the grid reports.
        if (row.value(QStringLiteral("width")) == QLatin1String("default"))
            EXPECT_EQ(-1, form->DBGFrm->Columns()[size_t(c)].Width) << c;
        else EXPECT_EQ(row.value(QStringLiteral("width")).toInt(), form->DBGFrm->ColumnWidth(c)) << c;
    }
}

TEST_F(ScreenLayout, TheWindowsLayoutIsTheGoldenOne)
{
    // Lets pending layout events run, so that the dump sees the final geometry.
    QApplication::processEvents();
    EXPECT_TRUE(MatchesGolden(QStringLiteral("layout/FrmNmRuvel.txt"), LayoutDump(form)));
}

}  // namespace
