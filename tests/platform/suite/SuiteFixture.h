/*
 * Adds three NM_RUVEL rows to the database of ComponentsTest, two for company 1 and one for
 * company 2, so that a change of company changes both the contracts and their number.
 */
#pragma once
// The base-form tests' database: the components' fixture plus payment records of two companies.

#include "platform/components/ComponentsFixture.h"

class SuiteTest : public ComponentsTest {
protected:
    // The base constructor runs first, so db can take the inserts here, before a test's SetUp().
    SuiteTest()
    {
        const char* rows[] = {
            "INSERT INTO NM_RUVEL (COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO, EST_SOLI, RMT_RUVE, "
            "ACT_USUA, ACT_HORA, ACT_ESTA) VALUES (1, 101, 'C-101', 11, 1, 2024, 'P', 1, 'JPEREZ', "
            "'2024-02-01 08:30:00.000', 'I')",
            "INSERT INTO NM_RUVEL (COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO, EST_SOLI, RMT_RUVE, "
            "ACT_USUA, ACT_HORA, ACT_ESTA) VALUES (1, 102, 'C-102', 12, 2, 2024, 'P', 2, 'MGOMEZ', "
            "'2024-03-04 17:05:09.000', 'M')",
            "INSERT INTO NM_RUVEL (COD_EMPR, COD_EMPL, NRO_CONT, RMT_SOUV, MES_PAGO, ANO_PAGO, EST_SOLI, RMT_RUVE, "
            "ACT_USUA, ACT_HORA, ACT_ESTA) VALUES (2, 201, 'C-201', 21, 1, 2024, 'A', 1, 'OTRO', "
            "'2024-01-15 10:00:00.000', 'I')",
        };
        for (const char* sql : rows) db.Exec(QString::fromUtf8(sql));
    }
};
