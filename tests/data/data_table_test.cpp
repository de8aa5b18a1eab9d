// Tables of numbers read as series: the layouts, encodings and damage a user's files have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/data_table.h"

namespace {

// A series as text: "name:x,y;x,y" with "nan" for a gap, for comparing whole tables.
std::string Shape(const DataTable& table) {
    // Series are joined with "|" after each one, as in "a:0,1;1,3|b:0,2;1,4|", so the whole table
    // is compared in one string.
    std::string shape;
    const auto text = [](double v) {
        // NaN is written as "nan" itself, since printf may print a NaN with its sign, so every gap
        // compares the same.
        if (std::isnan(v)) return std::string("nan");
        char buffer[32];
        // %g keeps six significant digits, so 12345678 is expected as "1.23457e+07" in the rows.
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return std::string(buffer);
    };
    for (const DataSeries& s : table.series) {
        shape += s.name + ":";
        for (size_t i = 0; i < s.x.size(); ++i) {
            shape += (i ? ";" : "") + text(s.x[i]) + "," + text(s.y[i]);
        }
        // Error lists are appended only when present, dy before dx, each as " dy=" followed by
        // values joined with ";".
        for (const auto& [label, errors] : {std::pair{" dy=", &s.dy}, std::pair{" dx=", &s.dx}}) {
            if (errors->empty()) continue;
            shape += label;
            for (size_t i = 0; i < errors->size(); ++i)
                shape += (i ? ";" : "") + text((*errors)[i]);
        }
        shape += "|";
    }
    return shape;
}

// The bytes of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    // N - 1 drops only the literal's final NUL and keeps the embedded ones that the UTF-16 rows
    // are made of.
    return std::string(text, N - 1);
}

// Each row gives the bytes of a file and either the expected table or the refusal text. Examples:
// "a, ,b, ," is a name followed by blank column pairs. Dates become day numbers with a fraction of
// a day, so 12:00 adds .5. A non-numeric first column puts x on the row number and says so in the
// warning.
TEST(DataTable, LayoutsSeparatorsAndGaps) {
    const struct {
        const char* name;
        std::string text;
        const char* shape;  // empty: refused
        const char* why;    // the refusal, or the warning of a table read
    } rows[] = {
        {"commas with a header", "t,a,b\n0,1,2\n1,3,4\n", "a:0,1;1,3|b:0,2;1,4|", ""},
        {"errors named in the header", "t,V,dV,I,I_err\n1,2,0.1,5,0.5\n",
         "V:1,2 dy=0.1|I:1,5 dy=0.5|", ""},
        {"x's error and a bare sigma named", "x,dx,y,σ\n1,0.1,2,0.3\n", "y:1,2 dy=0.3 dx=0.1|", ""},
        {"names that are no errors stay series", "t,sd,d,depth\n1,2,3,4\n",
         "sd:1,2|d:1,3|depth:1,4|", ""},
        {"tabs from a spreadsheet", "x\ty\r\n1\t2\r\n3\t4\r\n", "y:1,2;3,4|", ""},
        {"line ends in CR alone", "x,y\r1,2\r3,4\r", "y:1,2;3,4|", ""},
        {"semicolons", "x;y\n1;2\n", "y:1,2|", ""},
        {"runs of spaces, no header", "  1   2  3\n4 5 6\n", ":1,2;4,5|:1,3;4,6|", ""},
        {"comments, blank lines and empty rows", "# measured\n\nx,y\n# again\n,,\n1,2\n", "y:1,2|",
         ""},
        {"a comment after data", "0 1.0 # start\n1 2\n", ":0,1;1,2|", ""},
        {"empty and unreadable fields are gaps, and said", "x,y\n1,\n2,abc\n3,4\n",
         "y:1,nan;2,nan;3,4|",
         "「y」の 1 個のセルが数として読めないため空けました（3 行目 \"abc\"）"},
        {"a row of words", "x,売上\n1,2\nfoo,bar\n", "売上:1,2;nan,nan|",
         "「x」、「売上」の 2 個のセルが数として読めないため空けました（3 行目 \"foo\"）"},
        {"the program's own export", "a, ,b, ,\r\n0,1,5,6,\r\n0.5,2, , ,\r\n", "a:0,1;0.5,2|b:5,6|",
         ""},
        {"its names may hold commas", "log(2,x), ,y, ,\n1,0,2,3,\n", "log(2,x):1,0|y:2,3|", ""},
        {"or a semicolon", "V;mA, ,\n1,2,\n", "V;mA:1,2|", ""},
        {"or its own separator", "a, ,b, ,\n1,2,\n", "a, ,b:1,2|", ""},
        {"or start as a comment or a quote", "\n#a, ,\"q, ,\n1,2,3,4,\n", "#a:1,2|\"q:3,4|", ""},
        {"blank-padded fields", "x, y, , ,\n1, 2, 3, 4\n", "y:1,2|:1,3|:1,4|", ""},
        {"numbers as strtod reads them", "x,y\n+1e3,-.5\n0x10,inf\n", "y:1000,-0.5;16,inf|", ""},
        {"past what a double holds: gaps, said", "x,y\n1,1e999\n2,1e-999\n3,5\n",
         "y:1,nan;2,nan;3,5|",
         "「y」の 2 個のセルが数として読めないため空けました（2 行目 \"1e999\"）"},
        {"the smallest double, below it, and no sign after 0x",
         "x,y\n1,0x1p-1074\n2,0x1p-2000\n3,0x-1\n", "y:1,4.94066e-324;2,nan;3,nan|",
         "「y」の 2 個のセルが数として読めないため空けました（3 行目 \"0x1p-2000\"）"},
        {"quoted fields", "x,y,z\n1,\"1,234\",5\n", "y:1,1234|z:1,5|", ""},
        {"quoted names and numbers", "\"x\",\"say \"\"hi\"\"\",\"a\nb\"\n\"1\",\"2\",\"3\"\n",
         "say \"hi\":1,2|a\nb:1,3|", ""},
        {"grouped thousands, quoted", "\"n\",\"売上\"\n\"1\",\"1,000\"\n\"2\",\"12,345,678\"\n",
         "売上:1,1000;2,1.23457e+07|", ""},
        {"irregular grouping is no number", "x,y\n1,\"1,2,3\"\n2,3\n", "y:1,nan;2,3|",
         "「y」の 1 個のセルが数として読めないため空けました（2 行目 \"1,2,3\"）"},
        {"a copied range: grouping and percentages", "a\tb\tc\n1\t1,000\t5%\n2\t2,500\t12.5%\n",
         "b:1,1000;2,2500|c:1,0.05;2,0.125|", ""},
        {"a decimal comma after semicolons", "x;y\n1;2,5\n2;1,000\n", "y:1,2.5;2,1|", ""},
        {"a decimal comma after tabs", "x\ty\n1\t2,5\n2\t1,000\n", "y:1,2.5;2,1|", ""},
        {"Fortran exponents", "1 1.5D+00\n2 2d-1\n", ":1,1.5;2,0.2|", ""},
        {"a first row of gaps is data", "5,NA,NA\n6,1,2\n", ":5,nan;6,1|:5,nan;6,2|", ""},
        {"gnuplot's missing value", "0 ?\n1 2\n2 -\n", ":0,nan;1,2;2,nan|", ""},
        {"R's row names are x", "\"\",\"speed\",\"dist\"\n\"1\",4,2\n\"2\",4,10\n",
         "speed:1,4;2,4|dist:1,2;2,10|", ""},
        {"R's write.table", "\"time (s)\" \"temp (C)\"\n\"1\" 0.5 20.1\n\"2\" 1 20.3\n",
         "time (s):1,0.5;2,1|temp (C):1,20.1;2,20.3|", ""},
        {"dates", "\"\",\"d\",\"v\"\n\"1\",\"2020-01-05\",3\n\"2\",\"2024/1/31 12:00\",4\n",
         "d:1,43835;2,45322.5|v:1,3;2,4|", ""},
        {"a pivot table's corner", ",2019,2020\nA,10,20\nB,30,40\n",
         "2019:1,10;2,30|2020:1,20;2,40|",
         "1 列目は数でないため、x を行の番号（1, 2, 3, …）にしました"},
        {"rows longer than the header", "a\tb\n1\t2\t\t9\n7\t8\n", "b:1,2;7,8|:1,9;7,nan|", ""},
        {"one column: y over the row number", "1\n2\n", ":1,1;2,2|", ""},
        {"a byte-order mark", "\xEF\xBB\xBFx,y\n1,2\n", "y:1,2|", ""},
        {"CP932 names", std::string("x,\x91\xAA\x92\xE8\n1,2\n"), "測定:1,2|", ""},
        {"UTF-16LE", Bytes("\xFF\xFEx\0,\0y\0\n\0001\0,\0002\0\n\0"), "y:1,2|", ""},
        {"UTF-16BE", Bytes("\xFE\xFF\0x\0,\0y\0\n\0001\0,\0002\0\n"), "y:1,2|", ""},
        {"UTF-16 without a mark", Bytes("x\0,\0y\0\n\0001\0,\0002\0\n\0"), "y:1,2|", ""},
        {"a comma inside a tab-separated name", "x\tlog(2,x)\n1\t0\n", "log(2,x):1,0|", ""},
        {"a gap in the first row names nothing", "1,,3\n2,5,6\n", ":1,nan;2,5|:1,3;2,6|", ""},
        {"a byte-order mark before bytes that are not UTF-8", "\xEF\xBB\xBFx,\x82\xA0\n1,2\n", "",
         "文字コードが UTF-8 でも CP932 でもないため読めません"},
        {"a quote left open", "x,y\n1,\"2\n", "", "2 行目の 2 列目の引用符 \" が閉じていません"},
        {"nothing but a header", "x,y\n", "", "数の並んだ行がありません"},
        {"not text", std::string("x,y\n1,2\0\n", 9), "",
         "文字でないものが含まれているため読めません"},
    };
    for (const auto& row : rows) {
        DataTable table;
        std::string why;
        const bool read = Read_DataTable(row.text, &table, &why);
        // A non-empty expected shape means the read must succeed, and an empty one means it must
        // be refused.
        EXPECT_EQ(read, row.shape[0] != '\0') << row.name << ": " << why;
        if (read) {
            EXPECT_EQ(Shape(table), row.shape) << row.name;
            // On success the warning is compared, even when it is empty; on refusal the reason is
            // compared instead.
            EXPECT_EQ(table.warning, row.why) << row.name;
        } else {
            EXPECT_EQ(why, row.why) << row.name;
        }
    }
}

// Tables that spreadsheets and statistics programs write, each read as it was meant: the
// way of writing numbers decided per column from all of its fields, the names where they
// are, the encoding the bytes were saved in.
TEST(DataTable, ReadAsMeant) {
    // Here every row must read. The way numbers are written is decided per column from all of its
    // fields. So "0,5" beside "0,125" in one column is read as decimal commas, not thousands, and
    // 24:00 is accepted as a time while 24:59 is not.
    const struct {
        const char* name;
        std::string text;
        const char* shape;
        const char* warning;
    } rows[] = {
        {"a decimal comma with three decimals is no thousands",
         "Zeit\tWert\n0,5\t0,125\n1\t-0,001\n", "Wert:0.5,0.125;1,-0.001|", ""},
        {"a quoted decimal comma after commas", "a,b\n1,\"0,125\"\n", "b:1,0.125|", ""},
        {"a column of dot-grouped thousands", "\"\";\"n\"\n\"1\";\"1.234\"\n\"2\";\"12.345.678\"\n",
         "n:1,1234;2,1.23457e+07|", ""},
        {"an empty cell between single spaces, and #N/A",
         "t a b c\n0 -3.375  7\n1 2 3 4\n2 #N/A 5 6\n",
         "a:0,-3.375;1,2;2,nan|b:0,nan;1,3;2,5|c:0,7;1,4;2,6|", ""},
        {"names over the columns after unquoted row names", "x a b\n1 0.5 40.38 7\n2 0.25 41 8\n",
         "x:1,0.5;2,0.25|a:1,40.38;2,41|b:1,7;2,8|", ""},
        {"pandas' default names", "0,1,2\n0,0.5,1.5\n1,0.25,2.5\n", "1:0,0.5;1,0.25|2:0,1.5;1,2.5|",
         ""},
        {"a comment line naming the column", "# samples\n0.5\n0.25\n", "samples:1,0.5;2,0.25|", ""},
        {"a percentage with a decimal comma", "x,y\n1,\"12,50 %\"\n", "y:1,0.125|", ""},
        {"no time past 24:00", "x\ty\n1\t2024-01-01 24:59\n2\t2024-01-01 24:00\n",
         "y:1,nan;2,45293|",
         "「y」の 1 個のセルが数として読めないため空けました（2 行目 \"2024-01-01 24:59\"）"},
        {"UTF-16LE without a mark, 一 and an ideographic space in a name",
         Bytes("x\0,\0\0\x4E\0\x30"
               "a\0\n\0"
               "1\0,\0"
               "2\0\n\0"),
         "一\xE3\x80\x80"
         "a:1,2|",
         ""},
        {"CP932 half-width katakana that would also be UTF-8", "x,\xC3\xBD\xC4\xB1\n1,2\n",
         "ﾃｽﾄｱ:1,2|", ""},
    };
    for (const auto& row : rows) {
        DataTable table;
        std::string why;
        // ASSERT stops at the first row that is refused, because comparing its shape would mean
        // nothing.
        ASSERT_TRUE(Read_DataTable(row.text, &table, &why)) << row.name << ": " << why;
        EXPECT_EQ(Shape(table), row.shape) << row.name;
        EXPECT_EQ(table.warning, row.warning) << row.name;
    }
}

// Settings given instead of guessed, and the columns' roles: errors kept with their series.
TEST(DataTable, ReadAsTold) {
    using R = ColumnRole;
    // Builds a TableFormat from the settings that a row fixes, with roles naming what each column
    // is, in column order.
    const auto format = [](TableSeparator sep, DecimalMark point, DigitGrouping group,
                           HeaderRow header, std::vector<ColumnRole> roles) {
        TableFormat f;
        f.separator = sep;
        f.decimal = point;
        f.grouping = group;
        f.header = header;
        f.roles = std::move(roles);
        return f;
    };
    // GUESS is passed for every setting a row does not test.
    const TableSeparator kSep = TableSeparator::GUESS;
    const DecimalMark kPoint = DecimalMark::GUESS;
    const DigitGrouping kGroup = DigitGrouping::GUESS;
    const HeaderRow kHeader = HeaderRow::GUESS;
    // "No header, as told" reads the names as a data row, so its two cells become gaps and the
    // warning counts them.
    const struct {
        const char* name;
        const char* text;
        TableFormat format;
        const char* shape;  // empty: refused
        const char* why;    // the refusal, or the warning
    } rows[] = {
        {"thousands grouped with dots, as told", "x;y\n1;1.234\n",
         format(kSep, DecimalMark::COMMA, DigitGrouping::POINT, kHeader, {}), "y:1,1234|", ""},
        {"no header, as told", "a,b\n1,2\n", format(kSep, kPoint, kGroup, HeaderRow::NONE, {}),
         ":nan,nan;1,2|",
         "1 列目、2 列目の 2 個のセルが数として読めないため空けました（1 行目 \"a\"）"},
        {"tabs, as told, with commas in a name and a number", "a,b\tc\n1,5\t2\n",
         format(TableSeparator::TAB, DecimalMark::COMMA, kGroup, kHeader, {}), "c:1.5,2|", ""},
        {"x, its error, y, its error, a column skipped",
         "t,dt,v,dv,w\n0,0.5,1,0.1,7\n1,0.5,2,0.2,8\n",
         format(kSep, kPoint, kGroup, kHeader, {R::X, R::DX, R::Y, R::DY, R::SKIP}),
         "v:0,1;1,2 dy=0.1;0.2 dx=0.5;0.5|", ""},
        {"no x: the row numbers", "v,dv\n3,0.1\n",
         format(kSep, kPoint, kGroup, kHeader, {R::Y, R::DY}), "v:1,3 dy=0.1|", ""},
        {"an error with nothing before it", "v,dv\n3,0.1\n",
         format(kSep, kPoint, kGroup, kHeader, {R::DY, R::Y}), "",
         "1 列目の dy の前に、その誤差の y の列がありません"},
        {"more roles than columns", "v,dv\n3,0.1\n",
         format(kSep, kPoint, kGroup, kHeader, {R::X, R::Y, R::Y}), "",
         "表には 2 列しかないため、3 列目の役割を決められません"},
    };
    for (const auto& row : rows) {
        DataTable table;
        std::string why;
        const bool read = Read_DataTable(row.text, row.format, &table, &why);
        EXPECT_EQ(read, row.shape[0] != '\0') << row.name << ": " << why;
        // One expectation compares the shape after a successful read, or the reason after a
        // refusal.
        EXPECT_EQ(read ? Shape(table) : why, read ? row.shape : row.why) << row.name;
        if (read) {
            EXPECT_EQ(table.warning, row.why) << row.name;
        }
    }
}

// The guess shown before reading: every setting decided, and a note where it could have
// gone two ways.
TEST(DataTable, GuessIsDecidedAndSaysWhatItChose) {
    // The guess must decide every setting and report it. "1,250" in a tab-separated column is read
    // as 1250 under comma grouping, and the note offers 1.25 as the other reading. Semicolons with
    // "2,5" decide a decimal comma with no grouping.
    const struct {
        const char* text;
        TableSeparator separator;
        DecimalMark point;
        DigitGrouping group;
        TableEncoding encoding;
        HeaderRow header;
        const char* note;
    } rows[] = {
        {"x\ty\n1\t1,250\n2\t2,375\n", TableSeparator::TAB, DecimalMark::POINT,
         DigitGrouping::COMMA, TableEncoding::UTF8, HeaderRow::NAMES,
         "「y」の \"1,250\" は 1250 と読みました（1.25 とも読めます）"},
        {"1;2,5\n2;3\n", TableSeparator::SEMICOLON, DecimalMark::COMMA, DigitGrouping::NONE,
         TableEncoding::UTF8, HeaderRow::NONE, ""},
        {"x \x83\x65\n1 2\n", TableSeparator::SPACE, DecimalMark::POINT, DigitGrouping::NONE,
         TableEncoding::CP932, HeaderRow::NAMES, ""},
    };
    for (const auto& row : rows) {
        TableFormat decided;
        std::string note, why;
        // A default-constructed TableFormat is the starting point, and the decided settings come
        // back in decided.
        ASSERT_TRUE(Guess_TableFormat(row.text, TableFormat(), &decided, &note, &why)) << why;
        EXPECT_EQ(decided.separator, row.separator) << row.text;
        EXPECT_EQ(decided.decimal, row.point) << row.text;
        EXPECT_EQ(decided.grouping, row.group) << row.text;
        EXPECT_EQ(decided.encoding, row.encoding) << row.text;
        EXPECT_EQ(decided.header, row.header) << row.text;
        EXPECT_EQ(note, row.note) << row.text;
    }
}

// A table wider than a graph holds is refused before its rows are read, saying what fits.
TEST(DataTable, WidthIsBounded) {
    DataTable table;
    std::string why;
    // The last argument is the number of columns allowed besides x. Four fields, x and three more,
    // fit, while a second row of five is refused and named as row 2.
    EXPECT_TRUE(Read_DataTable("a,b,c,d\n1,2,3,4\n", &table, &why, 3)) << why;
    EXPECT_FALSE(Read_DataTable("a,b,c,d\n1,2,3,4,5\n", &table, &why, 3));
    EXPECT_EQ(why,
              "2 行目の列が多すぎるため読めません（1 つのグラフに描ける列は、x の列のほか 3 "
              "列までです）");
    // Ten million names: refused at the header, without holding them.
    std::string names;
    // About twenty million bytes on one line, expected to be refused while the header is read.
    for (int i = 0; i < 10000000; ++i) names += "n,";
    EXPECT_FALSE(Read_DataTable(names + "\n1\n", &table, &why, 100));
    // rfind from position 0 tests only that the reason starts with the header-row message.
    EXPECT_EQ(why.rfind("1 行目の列が多すぎる", 0), 0u) << why;
}

// Every double written with 17 digits reads back as itself, whatever the locale would say.
TEST(DataTable, NumbersReadBackBitForBit) {
    // The values include the smallest denormal, the largest double and negative zero.
    const double values[] = {0.1, -2.5e-308, 4.9e-324, 1.7976931348623157e308, -0.0, 1.0 / 3.0};
    for (double v : values) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        double read = 0.0;
        // Table_Number takes the field as a begin and end pointer pair, not as a NUL-terminated
        // string.
        ASSERT_TRUE(Table_Number(text, text + std::strlen(text), &read)) << text;
        // memcmp compares the bits, so -0.0 read back as 0.0 fails, which == would not catch.
        EXPECT_EQ(std::memcmp(&read, &v, sizeof v), 0) << text;
    }
}

}  // namespace
