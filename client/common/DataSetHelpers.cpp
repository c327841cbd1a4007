/*
 * Formatting and row checks on client datasets, all done through the dataset's field list and
 * cursor.
 */
#include "common/DataSetHelpers.h"

namespace nervalo {

void SayiBicimle(ClientDataSet& dataSet) {
    const QString format = QLatin1String(kAmountFormat);
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const Field field = dataSet.Fields(i);
        if (field.DataType() == ColumnType::Float)
            field.SetDisplayFormat(format);
    }
}

bool VeriVarmi(const ClientDataSet& dataSet) {
    return dataSet.Active() && dataSet.RecordCount() > 0;
}

bool SeciliVarmi(ClientDataSet& dataSet) {
    if (!VeriVarmi(dataSet))
        return false;
    const int sec = dataSet.FindField(QStringLiteral("SEC"));
    if (sec < 0)
        return false;
    const Field field = dataSet.Fields(sec);
    // Leaves the cursor on the first selected row or past the last one; a null SEC is skipped
    // before AsFloat is read.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        if (!field.IsNull() && field.AsFloat() == 1)
            return true;
    return false;
}

} // namespace nervalo
