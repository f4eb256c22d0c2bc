#pragma once

#include <QStringView>

// The number and date stages act on a variable by its name as written in the answers, letter
// case significant: "numberofpages" and "date_signed" qualify, "NumberOfPages" does not.
inline bool IsNumberVariable(QStringView name)
{
    return name.startsWith(u"numberof");
}

inline bool IsDateVariable(QStringView name)
{
    return name.startsWith(u"date");
}
