#pragma once
// The component package's lookup button (TVPField): a speed button that carries a lookup
// definition. A screen fills SQL before each lookup and hands the button to AbrirCaptura
// (dialogs/DLLUFORM.h); the button itself only holds the settings and raises OnClick.
//
//   SQL          the lookup statement, one or more lines
//   Variables    columns of the statement whose values the lookup takes, one per line
//   Destino      fields of DataSet receiving them, line i for Variables line i
//   DataSet      the target dataset (not owned; nullptr: values only reach Valores)
//   Titulo       the dialog's caption; Titulos: grid column titles, line i for column i
//   LookUpField  a column whose value in the chosen row the dialog stores in LookUpValue
//   Valores      written by the dialog: the chosen row's values, one per Variables line
//   DataBaseName kept as the layout sets it; it selects nothing
//   Tag          0: the statement runs as soon as the dialog shows; else the QBE dialog opens first
//
// The connection setting, RemoteServerName, names the SDCOMConnection (by its Name, see
// SDCOMConnection::FindConnection) through which the lookup dataset fetches from the provider
// "DtsPTemporal"; the dialog hands it to its dataset with SClientDataSet::SetRemoteServerName.
// It defaults to "FrmNmRuvel.DCOMCnction", the main screen's connection, so a button on that
// screen needs no setting; the connection may be created after the button.

#include "platform/runtime/TStringList.h"
#include "platform/ui/TSpeedButton.h"

class TDataSet;

class TVPField : public TSpeedButton {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString Titulo READ Titulo WRITE SetTitulo)
    Q_PROPERTY(QString DataBaseName READ DataBaseName WRITE SetDataBaseName)
    Q_PROPERTY(QStringList Variables READ VariablesList WRITE SetVariablesList)
    Q_PROPERTY(QStringList Destino READ DestinoList WRITE SetDestinoList)
    Q_PROPERTY(QStringList Titulos READ TitulosList WRITE SetTitulosList)
public:
    explicit TVPField(QWidget* parent = nullptr);

    TStringList& SQL() { return FSQL; }
    const TStringList& SQL() const { return FSQL; }
    TStringList& Variables() { return FVariables; }
    const TStringList& Variables() const { return FVariables; }
    TStringList& Destino() { return FDestino; }
    const TStringList& Destino() const { return FDestino; }
    TStringList& Titulos() { return FTitulos; }
    const TStringList& Titulos() const { return FTitulos; }
    TStringList& Valores() { return FValores; }
    const TStringList& Valores() const { return FValores; }
    QStringList VariablesList() const { return FVariables.List(); }
    void SetVariablesList(const QStringList& items) { FVariables.List() = items; }
    QStringList DestinoList() const { return FDestino.List(); }
    void SetDestinoList(const QStringList& items) { FDestino.List() = items; }
    QStringList TitulosList() const { return FTitulos.List(); }
    void SetTitulosList(const QStringList& items) { FTitulos.List() = items; }

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet) { FDataSet = dataSet; }
    const QString& Titulo() const { return FTitulo; }
    void SetTitulo(const QString& title) { FTitulo = title; }
    const QString& LookUpField() const { return FLookUpField; }
    void SetLookUpField(const QString& fieldName) { FLookUpField = fieldName; }
    const QString& LookUpValue() const { return FLookUpValue; }
    void SetLookUpValue(const QString& value) { FLookUpValue = value; }
    const QString& DataBaseName() const { return FDataBaseName; }
    void SetDataBaseName(const QString& name) { FDataBaseName = name; }

    const QString& RemoteServerName() const { return FRemoteServerName; }
    void SetRemoteServerName(const QString& connectionName) { FRemoteServerName = connectionName; }

    // Hint/SetHint, Flat/SetFlat, OnClick and Click() come from TSpeedButton; Name and Tag from
    // TComponent.

private:
    TStringList FSQL;
    TStringList FVariables;
    TStringList FDestino;
    TStringList FTitulos;
    TStringList FValores;
    TDataSet* FDataSet = nullptr;
    QString FTitulo;
    QString FLookUpField;
    QString FLookUpValue;
    QString FDataBaseName;
    QString FRemoteServerName = QStringLiteral("FrmNmRuvel.DCOMCnction");
};
