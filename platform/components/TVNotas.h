#pragma once
// The component package's notes button: a free text note per screen (Forma), key field (Campo
// of its dataset, with the current record's value of that field) and user, kept in table
// GN_NOTAS of the application server's database:
//
//   GN_NOTAS (NOM_FORM VARCHAR(60) NOT NULL, NOM_CAMP VARCHAR(30) NOT NULL,
//             VAL_CAMP VARCHAR(100) NOT NULL, COD_USUA VARCHAR(30) NOT NULL, TXT_NOTA TEXT,
//             ACT_HORA TIMESTAMP, PRIMARY KEY (NOM_FORM, NOM_CAMP, VAL_CAMP, COD_USUA))
//
// Without Campo the note belongs to the screen as a whole (NOM_CAMP and VAL_CAMP empty). A click
// reads the note, shows it in TVNotasDialogo (modal through the application object) and, when
// accepted with another text, stores it; an empty (all-blank) text removes the note. Every value
// reaches the server as a parameter: reads through provider "DtsPTemporal", writes through
// EjecutarSQL.
//
//   SetDataSet(ds), SetCampo(name)          the key; the button is enabled while the dataset shows
//                                           a record in browse state (always without Campo)
//   SetForma / SetTituloForma / SetUsuario  the screen's name, its title (the window's caption), the user
//   SetRemoteServer(connection)             the server; when none is set, the dataset's own
//                                           connection when it is an SClientDataSet
//   LeerNota() / GrabarNota(text)           the note of the current key, read or stored directly
//   Click()                                 as if pressed, through Application->Dispatch
//   SetFlat(b)

#include "platform/ui/TComponent.h"

#include <QToolButton>

#include <memory>

class SDCOMConnection;
class TAppServer;
class TDataSet;
class TDataSource;

class TVNotas : public QToolButton, public TComponent {
    Q_OBJECT
    // Set from a window's Designer file (stdset="0") under the VCL names.
    Q_PROPERTY(QString Campo READ Campo WRITE SetCampo)
    Q_PROPERTY(QString Forma READ Forma WRITE SetForma)
    Q_PROPERTY(QString TituloForma READ TituloForma WRITE SetTituloForma)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
public:
    explicit TVNotas(QWidget* parent = nullptr);
    ~TVNotas() override;

    TDataSet* DataSet() const;
    void SetDataSet(TDataSet* dataSet);
    const QString& Campo() const { return FCampo; }
    void SetCampo(const QString& fieldName);
    const QString& Forma() const { return FForma; }
    void SetForma(const QString& formName) { FForma = formName; }
    const QString& TituloForma() const { return FTituloForma; }
    void SetTituloForma(const QString& title) { FTituloForma = title; }
    const QString& Usuario() const { return FUsuario; }
    void SetUsuario(const QString& user) { FUsuario = user; }

    SDCOMConnection* RemoteServer() const;
    void SetRemoteServer(SDCOMConnection* connection) { FRemoteServer = connection; }

    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }

    QString ValorLlave() const;  // Campo's value in the current record as text; empty without Campo
    QString LeerNota();
    void GrabarNota(const QString& text);

    bool Click();  // true when it ran to its end

private:
    class TLink;
    bool Usable() const;
    void UpdateEnabled();
    void Run();
    TAppServer& Server() const;
    bool Read(QString& text);

    std::unique_ptr<TDataSource> FSource;
    std::unique_ptr<TLink> FLink;
    SDCOMConnection* FRemoteServer = nullptr;
    QString FCampo;
    QString FForma;
    QString FTituloForma;
    QString FUsuario;
};
