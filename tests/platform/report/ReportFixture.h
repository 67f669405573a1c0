/*
 * Gives the report tests a common starting point: a one-row company dataset, five payment rows and
 * a layout that prints them on three pages. SetUp fixes the formats, fills the datasets, links
 * them to the report under the names the layout uses, and builds the layout last. A test then
 * changes the data, the layout or the hooks and prepares or exports the report, which reads the
 * rows through the links. Texts and Item read the prepared pages back. Several tests rely on the
 * order of bands, elements and rows set here.
 */
#pragma once
// A small report over two local datasets: a company row with a logo, and payment rows; the
// data band is tall enough that two records fill a page.

#include "platform/data/TClientDataSet.h"
#include "platform/report/TfrxReport.h"
#include "platform/runtime/SysUtils.h"
#include "platform/ui/TApplication.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

class ReportTest : public ::testing::Test {
protected:
    // These are the datasets' own names; the layout finds them by the names of the links,
    // QryGnEmpre and QryNmRuvel.
    ReportTest() : empresa(QStringLiteral("CdsEmpresa")), pagos(QStringLiteral("CdsPagos")) { }

    void SetUp() override
    {
        TApplication::EnsureQtApplication();
        // The expected texts depend on these global settings, so they are set anew for every test:
        // 14/03/2026, 09:30:05, 1,234.50. In the time format nn stands for minutes.
        FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        FormatSettings().LongTimeFormat = QStringLiteral("hh:nn:ss");
        FormatSettings().DecimalSeparator = u'.';
        FormatSettings().ThousandSeparator = u',';
        FormatSettings().CurrencyString = QStringLiteral("$");
        // 2 puts the symbol first, with a space: "$ 1,234.50".
        FormatSettings().CurrencyFormat = 2;

        empresa.FieldDefs().Add(QStringLiteral("NOM_EMPR"), ftString, 200);
        empresa.FieldDefs().Add(QStringLiteral("NIT_EMPR"), ftFloat);
        empresa.FieldDefs().Add(QStringLiteral("BMP_REPO"), ftGraphic);
        // Creates the dataset from the field definitions, which therefore come first.
        empresa.CreateDataSet();
        empresa.Append();
        empresa.FieldByName("NOM_EMPR")->SetAsString(QStringLiteral("Acme"));
        empresa.FieldByName("NIT_EMPR")->SetAsFloat(900123456);
        // Twice as wide as high, like the 40 x 20 mm picture element that shows it.
        QImage logo(80, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        empresa.FieldByName("BMP_REPO")->SetAsBytes(png);
        empresa.Post();

        pagos.FieldDefs().Add(QStringLiteral("RMT_SOUV"), ftInteger);
        pagos.FieldDefs().Add(QStringLiteral("MES_PAGO"), ftInteger);
        pagos.FieldDefs().Add(QStringLiteral("VAL_CUOT"), ftFloat);
        pagos.CreateDataSet();
        // Chosen for edge cases: 13 and 0 are no months, 0 prints as "$ 0.00", 99.999 rounds to "$
        // 100.00", and the row with -1 prints an empty amount.
        const struct {
            int souv, mes;
            double cuota;
        } rows[] = {{101, 1, 1234.5}, {102, 12, 0}, {103, 13, 99.999}, {104, 0, -1}, {105, 6, 5}};
        for (const auto& r : rows) {
            pagos.Append();
            pagos.FieldByName("RMT_SOUV")->SetAsInteger(r.souv);
            pagos.FieldByName("MES_PAGO")->SetAsInteger(r.mes);
            if (r.cuota >= 0) pagos.FieldByName("VAL_CUOT")->SetAsFloat(r.cuota);  // -1: left empty
            pagos.Post();
        }
        // Appending leaves the last row current, so go back to the first.
        pagos.First();

        report.AddDataSet(&linkEmpresa);
        report.AddDataSet(&linkPagos);
        // Other names leave Value untouched.
        report.OnGetValue = [](const UnicodeString VarName, Variant& Value) {
            if (VarName == "gStNomProg") Value = Variant("VNmRuvel");
            if (VarName == "gStCodUsua") Value = Variant("ADMIN");
        };
        BuildLayout(report.Layout);
    }

    // Sets no height, so the element keeps its default one unless the caller changes it.
    static TReportElement Text(double x, double y, double w, const QString& text, int px = 11, bool bold = false)
    {
        TReportElement e;
        e.Kind = ekText;
        e.Left = x;
        e.Top = y;
        e.Width = w;
        e.Text = text;
        e.Font.PixelHeight = px;
        e.Font.Bold = bold;
        return e;
    }

    // Tests reach into this layout by index: band 0 is the page header, 1 the column header, 2 the
    // data, 3 the summary, 4 the page footer. Element 1 of the data band is the month and element
    // 1 of the footer the user, so new ones belong at the end.
    void BuildLayout(TReportLayout& l)
    {
        l.AddVariable(QStringLiteral(" Globales"), QStringLiteral("gStCodUsua"));
        l.AddVariable(QStringLiteral(" Globales"), QStringLiteral("gStNomProg"));
        TReportBand& header = l.AddBand(bkPageHeader, 20, QStringLiteral("Cabecera"));
        header.CanGrow = true;
        TReportElement logo;
        logo.Kind = ekPicture;
        logo.Width = 40;
        logo.Height = 20;
        logo.DataSetName = QStringLiteral("QryGnEmpre");
        logo.FieldName = QStringLiteral("BMP_REPO");
        header.Add(logo);
        // Covers 40 to 100 mm across and 3 to 8 mm down. The NIT text starts at 8 mm right below
        // it, so it has to move down when a long name grows.
        TReportElement& name = header.Add(Text(40, 3, 60, QStringLiteral("[QryGnEmpre.\"NOM_EMPR\"]"), 13, true));
        name.Height = 5;
        name.CanGrow = true;
        header.Add(Text(45, 8, 50, QStringLiteral("NIT: [QryGnEmpre.\"NIT_EMPR\"]"), 11, true)).ShiftWhenOverlapped
            = true;
        TReportElement& page = header.Add(Text(170, 8, 26, QStringLiteral("Página: [Page#]"), 8, true));
        page.VAlign = vaCenter;
        page.ShiftWhenOverlapped = true;  // nothing above it grows
        header.Add(Text(170, 12, 26, QStringLiteral("Fecha: [Date] [Time]"), 8, true));

        TReportBand& columns = l.AddBand(bkColumnHeader, 5);
        columns.Add(Text(0, 0, 10, QStringLiteral("Mes"), 11, true));
        TReportElement line;
        line.Kind = ekLine;
        line.Top = 4.5;
        line.Width = 195.9;
        line.PenWidth = 3;
        columns.Add(line);

        // The header bands and two records take 25 + 200 mm, and the footer 5, out of 259.4
        // between the margins; a third record does not fit. Five records give pages of 2, 2 and 1.
        TReportBand& data = l.AddBand(bkMasterData, 100, QStringLiteral("Registro"));
        data.DataSetName = QStringLiteral("QryNmRuvel");
        data.Add(Text(0, 0, 30, QStringLiteral("Solicitud [QryNmRuvel.RMT_SOUV]")));
        TReportElement mes;
        mes.Kind = ekDataText;
        mes.Name = QStringLiteral("QDTMesPago");
        mes.Left = 40;
        mes.Width = 20;
        mes.DataSetName = QStringLiteral("QryNmRuvel");
        mes.FieldName = QStringLiteral("MES_PAGO");
        data.Add(mes);
        // Copied from the month, so kind, dataset and width carry over, and only what differs is
        // set.
        TReportElement cuota = mes;
        cuota.Name = QStringLiteral("QDTValCuot");
        cuota.Left = 70;
        cuota.FieldName = QStringLiteral("VAL_CUOT");
        cuota.Format = rfMoney;
        cuota.HAlign = haRight;
        data.Add(cuota);

        l.AddBand(bkSummary, 5).Add(Text(72.53, 0, 123, QStringLiteral("Registros: [DetailCount]"), 11, true)).HAlign
            = haRight;
        TReportBand& footer = l.AddBand(bkPageFooter, 5);
        footer.Add(Text(0, 0, 40, QStringLiteral("Velkor: [gStNomProg]")));
        footer.Add(Text(60, 0, 50, QStringLiteral("Usuario: [gStCodUsua]")));
    }

    // The texts of page `page` (0-based), in printing order.
    QStringList Texts(const TPreparedReport& pages, int page) const
    {
        // Pictures and lines are left out. The header bands give texts 0 to 4 and each record
        // three more, so a page with two records has its footer at 11 and 12. A page that does not
        // exist makes at() throw.
        QStringList out;
        for (const TPreparedItem& it : pages.Pages.at(size_t(page)).Items)
            if (it.Kind == pkText) out << it.Text;
        return out;
    }
    // The first match in printing order: "Solicitud" finds the page's first record. The pointer
    // leads into the given pages and lasts only as long as they do; it is null when nothing
    // matches.
    const TPreparedItem* Item(const TPreparedReport& pages, int page, const QString& startsWith) const
    {
        for (const TPreparedItem& it : pages.Pages.at(size_t(page)).Items)
            if (it.Kind == pkText && it.Text.startsWith(startsWith)) return &it;
        return nullptr;
    }

    FixedClock clock {2026, 3, 14, 9, 30, 5};  // the moment of every preparation
    TClientDataSet empresa;
    TClientDataSet pagos;
    // Declared after the datasets and before the report, so that destruction runs the other way:
    // report, links, datasets.
    TfrxDBDataset linkEmpresa {QStringLiteral("QryGnEmpre"), &empresa};
    TfrxDBDataset linkPagos {QStringLiteral("QryNmRuvel"), &pagos};
    TfrxReport report;
};
