#pragma once
// The lookup dialog: lists the rows of a lookup statement and hands the chosen values back.
//
// A screen fills the SQL lines of its lookup button (TVPField) and calls AbrirCaptura. The one
// dialog instance Captura runs the statement through the provider "DtsPTemporal" of the
// connection the button names, shows the rows (at once, or after the query-by-example dialog when
// the button's Tag is not 0), and on acceptance writes the chosen row's Variables columns into the
// Destino fields of the button's DataSet (while it is editing) and into the button's Valores.

#include "platform/runtime/TStringList.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/TForm.h"

#include <QDate>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QShowEvent;
class SClientDataSet;
class TBitBtn;
class TDataSet;
class TDataSource;
class TField;
class TSpeedButton;
class TVNavegador;
class TVPField;
class TVSDBQbe;
class TVelkorDBgrid;
class TVsCmbCodigo;

class TCaptura : public TForm {
    Q_OBJECT
public:
    explicit TCaptura(TComponent* AOwner);
    ~TCaptura() override;

    QLabel* Label3;
    TVsCmbCodigo* CmbCampos;
    QLabel* Label4;
    QLineEdit* edtBusqueda;
    QLabel* Label5;
    QLineEdit* edtValor;
    TSpeedButton* SpeedButton1;
    TVelkorDBgrid* DBGrid1;
    TVNavegador* VNavegador1;
    QFrame* Panel2;
    TBitBtn* BitBtnAceptar;
    TBitBtn* BitBtn2;
    TVSDBQbe* VSDBQbe1;
    TBitBtn* BitBtn3;
    QFrame* sistemas;
    QLabel* ImgVelkor;
    QLabel* Label1;
    QLabel* LblVersion;
    QLabel* LblNmVersion;
    // CdsTmp before Datos1: the source is released first.
    std::unique_ptr<SClientDataSet> CdsTmp;
    std::unique_ptr<TDataSource> Datos1;

    void FormShow(TObject* Sender);
    void CdsTmpAfterOpen(TDataSet* DataSet);
    void Datos1DataChange(TObject* Sender, TField* Field);
    void BitBtnAceptarClick(TObject* Sender);
    void DBGrid1DblClick(TObject* Sender);
    void CmbCamposClick(TObject* Sender);
    void edtBusquedaKeyPress(TObject* Sender, wchar_t& Key);
    void edtBusquedaChange(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend int AbrirCaptura(TVPField* VPField);
    friend int EjecutarCaptura(const QString& RemoteServerName, TDataSet* DataSet, const TStringList& SQL,
                               const TStringList& Variables, const TStringList& Destino, TStringList& Valores,
                               TStringList& Titulos, const QString& Titulo);

    // A destination field as it was before this lookup first wrote it.
    struct TOriginal {
        TField* Field;
        Variant Value;
    };
    // Puts back every destination field and LookUpValue that this lookup wrote (a cancel after an
    // acceptance that left the dialog open).
    void RestaurarDestinos();

    bool FBoAbrir = false;
    TStringList FValores;
    TStringList FVariables;
    TStringList FDestino;
    TDataSet* FDataSet = nullptr;
    std::vector<TOriginal> FOriginales;
    bool FLookUpEscrito = false;
    QString FLookUpOriginal;
};

extern TCaptura* Captura;

// Runs the lookup of the button (its SQL set by the caller) and returns EjecutarCaptura's result.
int AbrirCaptura(TVPField* VPField);

// Prepares Captura, shows it modally and hands the chosen values back: 1 when the lookup was
// accepted (Aceptar, Enter, or a double click on a row), else 0. Titulos is kept by reference
// for as long as the lookup runs. A lookup that is not accepted hands nothing back: Valores,
// LookUpValue and every destination field are as they were before it (a double click whose
// acceptance failed leaves the dialog open with the fields it wrote).
int EjecutarCaptura(const QString& RemoteServerName, TDataSet* DataSet, const TStringList& SQL,
                    const TStringList& Variables, const TStringList& Destino, TStringList& Valores,
                    TStringList& Titulos, const QString& Titulo);
