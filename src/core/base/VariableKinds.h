#pragma once

#include <QStringView>

// The number and date stages act on a variable by its name as written in the answers, letter
// case significant: "numberofpages" and "date_signed" qualify, "NumberOfPages" does not.
inline bool isNumberVariable(QStringView name)
{
    return name.startsWith(u"numberof");
}

inline bool isDateVariable(QStringView name)
{
    return name.startsWith(u"date");
}
