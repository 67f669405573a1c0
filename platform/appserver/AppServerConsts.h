#pragma once
// The application server's own messages, in the Spanish of the suite's runtime; texts that SQLite
// or PostgreSQL give are passed on as the database words them.

#include <QString>

namespace AppServerConsts {

inline QString ServerNotRegistered(const QString& id)
{
    return QStringLiteral("Objeto servidor no registrado: %1").arg(id);
}

inline QString ProtocolNotSupported(const QString& protocol)
{
    return QStringLiteral("Protocolo de base de datos no soportado: '%1'").arg(protocol);
}

inline QString NoDatabaseFile()
{
    return QStringLiteral("No se indicó el archivo de la base de datos");
}

inline QString CannotOpenDatabase(const QString& file, const QString& detail)
{
    return QStringLiteral("No se puede abrir la base de datos %1: %2").arg(file, detail);
}

inline QString NoDatabaseName()
{
    return QStringLiteral("No se indicó el nombre de la base de datos");
}

inline QString InvalidServerPort(const QString& server)
{
    return QStringLiteral("Puerto del servidor no válido en '%1'").arg(server);
}

// Where a connection without a server name goes, after CannotConnect's "en".
inline QString ThisMachine()
{
    return QStringLiteral("este equipo");
}

inline QString PostgresDriverMissing()
{
    return QStringLiteral("El controlador de PostgreSQL (QPSQL) no está instalado");
}

inline QString CannotConnect(const QString& database, const QString& where, const QString& detail)
{
    return QStringLiteral("No se puede conectar a la base de datos %1 en %2: %3").arg(database, where, detail);
}

inline QString TransactionActive()
{
    return QStringLiteral("Ya hay una transacción activa");
}
inline QString NoTransaction()
{
    return QStringLiteral("No hay ninguna transacción activa");
}

inline QString ProviderNotFound(const QString& name)
{
    return QStringLiteral("No se encontró el proveedor: %1").arg(name);
}

inline QString NoStatement(const QString& provider)
{
    return QStringLiteral("El proveedor %1 no tiene sentencia SQL").arg(provider);
}

inline QString NoParameterValue(const QString& name)
{
    return QStringLiteral("Falta el valor del parámetro '%1'").arg(name);
}

inline QString ParameterHoldsArray(const QString& name)
{
    return QStringLiteral("El parámetro '%1' contiene un arreglo").arg(name);
}

inline QString ParameterError(const QString& name, const QString& detail)
{
    return QStringLiteral("Parámetro '%1': %2").arg(name, detail);
}

inline QString InvalidDateTimeInColumn(const QString& text, const QString& column)
{
    return QStringLiteral("Fecha y hora no válida '%1' en la columna %2").arg(text, column);
}

inline QString ProviderStoresNothing(const QString& provider)
{
    return QStringLiteral("El proveedor %1 no guarda cambios").arg(provider);
}

inline QString ProviderStoresOtherTable(const QString& provider, const QString& table, const QString& asked)
{
    return QStringLiteral("El proveedor %1 guarda la tabla %2, no %3").arg(provider, table, asked);
}

inline QString TableNotFound(const QString& table)
{
    return QStringLiteral("No se encontró la tabla: %1").arg(table);
}

inline QString FieldNotInTable(const QString& field, const QString& table)
{
    return QStringLiteral("No se encontró el campo '%1' en la tabla %2").arg(field, table);
}

inline QString NoKeyColumns(const QString& table)
{
    return QStringLiteral("La tabla %1 no tiene columnas clave").arg(table);
}

inline QString KeyWithoutOldValue(const QString& field)
{
    return QStringLiteral("El campo clave '%1' no tiene valor original").arg(field);
}

inline QString NothingToInsert(const QString& table)
{
    return QStringLiteral("No hay nada que insertar en %1").arg(table);
}

inline QString FieldError(const QString& field, const QString& detail)
{
    return QStringLiteral("Campo '%1': %2").arg(field, detail);
}

inline QString RecordChanged()
{
    return QStringLiteral("Registro no encontrado o modificado por otro usuario");
}

inline QString EjecutarSqlNeedsArray()
{
    return QStringLiteral("EjecutarSQL espera un arreglo con la sentencia y sus valores");
}

inline QString MarkersAndValues(qsizetype markers, int values)
{
    return QStringLiteral("La sentencia tiene %1 marcadores y se dieron %2 valores").arg(markers).arg(values);
}

inline QString NoProgramPaths()
{
    return QStringLiteral("Este servidor no guarda rutas de programas");
}

}  // namespace AppServerConsts
