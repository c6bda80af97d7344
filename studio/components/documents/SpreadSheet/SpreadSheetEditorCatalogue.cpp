/*
 * Supplies the function catalogue behind a spreadsheet's function picker: a tab-separated text
 * table is parsed once into entries, and the other routines look names up in it or filter by its
 * category letters. The catalogue only describes functions; which ones are listed under a category
 * is decided by the registry the caller passes in, so a described but unregistered function stays
 * out of those lists. The recent list is handled as plain values: CleanRecent prunes a list that
 * was read, AddRecent puts a name in front, and CategoryFunctions shows the result in that order.
 * The parsed tables are constant statics, so references and pointers into them stay valid while
 * the program runs.
 */
#include "SpreadSheet/SpreadSheetEditorCatalogue.h"

#include <QStringList>

namespace zelq::studio::sheetedit {

namespace {

// One function a line: name, category letter, parameters, description. The letters: F
// financial, D date and time, M math, S statistical, L lookup and reference, T text, G logical,
// I information, C compatibility, X the program's own.
const char* const kCatalogue = R"(ABS	M	(Number)	Returns the absolute value of a number.
ACOS	M	(Number)	Returns the arccosine of a number.
ACOSH	M	(Number)	Returns the inverse hyperbolic cosine of a number.
ACOT	M	(Number)	Returns the arccotangent of a number.
ACOTH	M	(Number)	Returns the inverse hyperbolic cotangent of a number.
ADDRESS	L	(Row; Column; [Abs]; [A1]; [Sheet])	Returns a reference as text to a single cell.
AND	G	(Logical1; [Logical2]; ...)	Returns TRUE if all of its arguments are TRUE.
AREAS	L	(Reference)	Returns the number of areas in a reference.
ASIN	M	(Number)	Returns the arcsine of a number.
ASINH	M	(Number)	Returns the inverse hyperbolic sine of a number.
ATAN	M	(Number)	Returns the arctangent of a number.
ATAN2	M	(X_Num; Y_Num)	Returns the arctangent from x- and y-coordinates.
ATANH	M	(Number)	Returns the inverse hyperbolic tangent of a number.
AVEDEV	S	(Number1; [Number2]; ...)	Returns the average of the absolute deviations of data points from their mean.
AVERAGE	S	(Number1; [Number2]; ...)	Returns the average of its arguments.
AVERAGEA	S	(Value1; [Value2]; ...)	Returns the average of its arguments, including numbers, text and logical values.
AVERAGEIF	S	(Range; Criteria; [Average_Range])	Returns the average of all the cells in a range that meet a given criteria.
AVERAGEIFS	S	(Average_Range; Criteria_Range1; Criteria1; [Criteria_Range2; Criteria2]; ...)	Returns the average of all cells that meet multiple criteria.
BASE	M	(Number; Radix; [Min_Length])	Converts a number into a text representation with the given radix.
BETA.DIST	S	(X; Alpha; Beta; Cumulative; [A]; [B])	Returns the beta distribution.
BETA.INV	S	(Probability; Alpha; Beta; [A]; [B])	Returns the inverse of the cumulative beta distribution.
BETADIST	C	(X; Alpha; Beta; [A]; [B])	Returns the cumulative beta distribution.
BETAINV	C	(Probability; Alpha; Beta; [A]; [B])	Returns the inverse of the cumulative beta distribution.
BINOM.DIST	S	(Number_S; Trials; Probability_S; Cumulative)	Returns the individual term binomial distribution probability.
BINOM.DIST.RANGE	S	(Trials; Probability_S; Number_S; [Number_S2])	Returns the probability of a trial result using a binomial distribution.
BINOMDIST	C	(Number_S; Trials; Probability_S; Cumulative)	Returns the individual term binomial distribution probability.
CEILING	C	(Number; Significance)	Rounds a number up to the nearest multiple of significance.
CEILING.MATH	M	(Number; [Significance]; [Mode])	Rounds a number up to the nearest integer or multiple of significance.
CEILING.PRECISE	M	(Number; [Significance])	Rounds a number up to the nearest integer or multiple of significance, regardless of its sign.
CHAR	T	(Number)	Returns the character specified by the code number.
CHIDIST	C	(X; Deg_Freedom)	Returns the right-tailed probability of the chi-squared distribution.
CHIINV	C	(Probability; Deg_Freedom)	Returns the inverse of the right-tailed probability of the chi-squared distribution.
CHISQ.DIST	S	(X; Deg_Freedom; Cumulative)	Returns the left-tailed probability of the chi-squared distribution.
CHISQ.DIST.RT	S	(X; Deg_Freedom)	Returns the right-tailed probability of the chi-squared distribution.
CHISQ.INV	S	(Probability; Deg_Freedom)	Returns the inverse of the left-tailed probability of the chi-squared distribution.
CHISQ.INV.RT	S	(Probability; Deg_Freedom)	Returns the inverse of the right-tailed probability of the chi-squared distribution.
CHOOSE	L	(Index_Num; Value1; [Value2]; ...)	Chooses a value from a list of values.
CLEAN	T	(Text)	Removes all nonprintable characters from text.
CODE	T	(Text)	Returns a numeric code for the first character in a text string.
COLUMN	L	([Reference])	Returns the column number of a reference.
COLUMNS	L	(Array)	Returns the number of columns in a reference.
COMBIN	M	(Number; Number_Chosen)	Returns the number of combinations for a given number of objects.
COMBINA	M	(Number; Number_Chosen)	Returns the number of combinations with repetitions for a given number of items.
CONCATENATE	T	(Text1; [Text2]; ...)	Joins several text items into one text item.
CORREL	S	(Array1; Array2)	Returns the correlation coefficient between two data sets.
COS	M	(Number)	Returns the cosine of a number.
COSH	M	(Number)	Returns the hyperbolic cosine of a number.
COT	M	(Number)	Returns the cotangent of an angle.
COTH	M	(Number)	Returns the hyperbolic cotangent of a number.
COUNT	S	(Value1; [Value2]; ...)	Counts how many numbers are in the list of arguments.
COUNTA	S	(Value1; [Value2]; ...)	Counts how many values are in the list of arguments.
COUNTBLANK	S	(Range)	Counts the number of blank cells within a range.
COUNTIF	S	(Range; Criteria)	Counts the number of cells within a range that meet the given criteria.
COUNTIFS	S	(Criteria_Range1; Criteria1; [Criteria_Range2; Criteria2]; ...)	Counts the number of cells within a range that meet multiple criteria.
COVAR	C	(Array1; Array2)	Returns covariance, the average of the products of paired deviations.
COVARIANCE.P	S	(Array1; Array2)	Returns population covariance, the average of the products of paired deviations.
COVARIANCE.S	S	(Array1; Array2)	Returns the sample covariance.
CSC	M	(Number)	Returns the cosecant of an angle.
CSCH	M	(Number)	Returns the hyperbolic cosecant of an angle.
DATE	D	(Year; Month; Day)	Returns the serial number of a particular date.
DATEVALUE	D	(Date_Text)	Converts a date in the form of text to a serial number.
DAY	D	(Serial_Number)	Converts a serial number to a day of the month.
DAYS	D	(End_Date; Start_Date)	Returns the number of days between two dates.
DAYS360	D	(Start_Date; End_Date; [Method])	Calculates the number of days between two dates based on a 360-day year.
DECIMAL	M	(Text; Radix)	Converts a text representation of a number in a given base into a decimal number.
DEGREES	M	(Angle)	Converts radians to degrees.
DEVSQ	S	(Number1; [Number2]; ...)	Returns the sum of squares of deviations.
DOLLAR	T	(Number; [Decimals])	Converts a number to text, using the currency format.
EDATE	D	(Start_Date; Months)	Returns the serial number of the date that is the indicated number of months before or after the start date.
EOMONTH	D	(Start_Date; Months)	Returns the serial number of the last day of the month before or after a specified number of months.
EVEN	M	(Number)	Rounds a number up to the nearest even integer.
EXACT	T	(Text1; Text2)	Checks to see if two text values are identical.
EXP	M	(Number)	Returns e raised to the power of a given number.
EXPON.DIST	S	(X; Lambda; Cumulative)	Returns the exponential distribution.
EXPONDIST	C	(X; Lambda; Cumulative)	Returns the exponential distribution.
FACT	M	(Number)	Returns the factorial of a number.
FACTDOUBLE	M	(Number)	Returns the double factorial of a number.
FALSE	G	()	Returns the logical value FALSE.
FIND	T	(Find_Text; Within_Text; [Start_Num])	Finds one text value within another (case-sensitive).
FIXED	T	(Number; [Decimals]; [No_Commas])	Formats a number as text with a fixed number of decimals.
FLOOR	C	(Number; Significance)	Rounds a number down, toward zero.
FLOOR.MATH	M	(Number; [Significance]; [Mode])	Rounds a number down to the nearest integer or multiple of significance.
FLOOR.PRECISE	M	(Number; [Significance])	Rounds a number down to the nearest integer or multiple of significance, regardless of its sign.
FORECAST	S	(X; Known_Y's; Known_X's)	Returns a value along a linear trend.
FORMULATEXT	L	(Reference)	Returns the formula at the given reference as text.
FV	F	(Rate; Nper; Pmt; [Pv]; [Type])	Returns the future value of an investment.
GAMMA	S	(X)	Returns the gamma function value.
GAMMA.DIST	S	(X; Alpha; Beta; Cumulative)	Returns the gamma distribution.
GAMMA.INV	S	(Probability; Alpha; Beta)	Returns the inverse of the gamma cumulative distribution.
GAMMADIST	C	(X; Alpha; Beta; Cumulative)	Returns the gamma distribution.
GAMMAINV	C	(Probability; Alpha; Beta)	Returns the inverse of the gamma cumulative distribution.
GAMMALN	S	(X)	Returns the natural logarithm of the gamma function.
GAMMALN.PRECISE	S	(X)	Returns the natural logarithm of the gamma function.
GAUSS	S	(Z)	Returns 0.5 less than the standard normal cumulative distribution.
GEOMEAN	S	(Number1; [Number2]; ...)	Returns the geometric mean.
HLOOKUP	L	(Lookup_Value; Array; Row; [Range_Lookup])	Looks in the top row of an array and returns the value of the indicated cell.
HOUR	D	(Serial_Number)	Converts a serial number to an hour.
HYPGEOM.DIST	S	(Sample_S; Number_Sample; Population_S; Number_Pop; Cumulative)	Returns the hypergeometric distribution.
HYPGEOMDIST	C	(Sample_S; Number_Sample; Population_S; Number_Pop)	Returns the hypergeometric distribution.
IF	G	(Logical_Test; [Value_True]; [Value_False])	Specifies a logical test to perform.
IFERROR	G	(Value; Value_If_Error)	Returns a value you specify if a formula evaluates to an error; otherwise, returns the result of the formula.
IFNA	G	(Value; Value_If_NA)	Returns the value you specify if the expression resolves to #N/A, otherwise returns the result of the expression.
INDEX	L	(Array; Row; [Column]; [Area])	Uses an index to choose a value from a reference or array.
INDIRECT	L	(Ref_Text; [A1])	Returns a reference indicated by a text value.
INT	M	(Number)	Rounds a number down to the nearest integer.
INTERCEPT	S	(Known_Y's; Known_X's)	Returns the intercept of the linear regression line.
IPMT	F	(Rate; Per; Nper; Pv; [Fv]; [Type])	Returns the interest payment for an investment for a given period.
ISBLANK	I	(Value)	Returns TRUE if the value is blank.
ISERR	I	(Value)	Returns TRUE if the value is any error value except #N/A.
ISERROR	I	(Value)	Returns TRUE if the value is any error value.
ISEVEN	I	(Number)	Returns TRUE if the number is even.
ISLOGICAL	I	(Value)	Returns TRUE if the value is a logical value.
ISNA	I	(Value)	Returns TRUE if the value is the #N/A error value.
ISNONTEXT	I	(Value)	Returns TRUE if the value is not text.
ISNUMBER	I	(Value)	Returns TRUE if the value is a number.
ISO.CEILING	M	(Number; [Significance])	Returns a number that is rounded up to the nearest integer or to the nearest multiple of significance.
ISODD	I	(Number)	Returns TRUE if the number is odd.
ISREF	I	(Value)	Returns TRUE if the value is a reference.
ISOWEEKNUM	D	(Date)	Returns the number of the ISO week number of the year for a given date.
ISTEXT	I	(Value)	Returns TRUE if the value is text.
LARGE	S	(Array; K)	Returns the k-th largest value in a data set.
LEFT	T	(Text; [Num_Chars])	Returns the leftmost characters from a text value.
LEN	T	(Text)	Returns the number of characters in a text string.
LN	M	(Number)	Returns the natural logarithm of a number.
LOG	M	(Number; [Base])	Returns the logarithm of a number to a specified base.
LOG10	M	(Number)	Returns the base-10 logarithm of a number.
LOOKUP	L	(Lookup_Value; Lookup_Vector; [Result_Vector])	Looks up values in a vector or array.
LOWER	T	(Text)	Converts text to lowercase.
MATCH	L	(Lookup_Value; Lookup_Array; [Match_Type])	Looks up values in a reference or array.
MAX	S	(Number1; [Number2]; ...)	Returns the maximum value in a list of arguments.
MAXA	S	(Value1; [Value2]; ...)	Returns the maximum value in a list of arguments, including numbers, text and logical values.
MEDIAN	S	(Number1; [Number2]; ...)	Returns the median of the given numbers.
MID	T	(Text; Start_Num; Num_Chars)	Returns a specific number of characters from a text string starting at the position you specify.
MIN	S	(Number1; [Number2]; ...)	Returns the minimum value in a list of arguments.
MINA	S	(Value1; [Value2]; ...)	Returns the smallest value in a list of arguments, including numbers, text and logical values.
MINUTE	D	(Serial_Number)	Converts a serial number to a minute.
MMULT	M	(Array1; Array2)	Returns the matrix product of two arrays.
MODE.MULT	S	(Number1; [Number2]; ...)	Returns a vertical array of the most frequently occurring values in a data set.
MODE.SNGL	S	(Number1; [Number2]; ...)	Returns the most common value in a data set.
MOD	M	(Number; Divisor)	Returns the remainder from division.
MONTH	D	(Serial_Number)	Converts a serial number to a month.
MROUND	M	(Number; Multiple)	Returns a number rounded to the desired multiple.
N	I	(Value)	Returns a value converted to a number.
NA	I	()	Returns the error value #N/A.
NETWORKDAYS	D	(Start_Date; End_Date; [Holidays])	Returns the number of whole workdays between two dates.
NETWORKDAYS.INTL	D	(Start_Date; End_Date; [Weekend]; [Holidays])	Returns the number of whole workdays between two dates using parameters to indicate which and how many days are weekend days.
NORM.DIST	S	(X; Mean; Standard_Dev; Cumulative)	Returns the normal cumulative distribution.
NORM.INV	S	(Probability; Mean; Standard_Dev)	Returns the inverse of the normal cumulative distribution.
NORM.S.DIST	S	(Z; Cumulative)	Returns the standard normal cumulative distribution.
NORM.S.INV	S	(Probability)	Returns the inverse of the standard normal cumulative distribution.
NORMDIST	C	(X; Mean; Standard_Dev; Cumulative)	Returns the normal cumulative distribution.
NORMINV	C	(Probability; Mean; Standard_Dev)	Returns the inverse of the normal cumulative distribution.
NORMSDIST	C	(Z)	Returns the standard normal cumulative distribution.
NORMSINV	C	(Probability)	Returns the inverse of the standard normal cumulative distribution.
NOT	G	(Logical)	Reverses the logic of its argument.
NOW	D	()	Returns the serial number of the current date and time.
NPER	F	(Rate; Pmt; Pv; [Fv]; [Type])	Returns the number of periods for an investment.
NPV	F	(Rate; Value1; [Value2]; ...)	Returns the net present value of an investment based on a series of periodic cash flows and a discount rate.
ODD	M	(Number)	Rounds a number up to the nearest odd integer.
OFFSET	L	(Reference; Rows; Cols; [Height]; [Width])	Returns a reference offset from a given reference.
OR	G	(Logical1; [Logical2]; ...)	Returns TRUE if any argument is TRUE.
PEARSON	S	(Array1; Array2)	Returns the Pearson product moment correlation coefficient.
PERCENTILE	C	(Array; K)	Returns the k-th percentile of values in a range.
PERCENTILE.EXC	S	(Array; K)	Returns the k-th percentile of values in a range, where k is in the range 0..1, exclusive.
PERCENTILE.INC	S	(Array; K)	Returns the k-th percentile of values in a range.
PERMUT	S	(Number; Number_Chosen)	Returns the number of permutations for a given number of objects.
PI	M	()	Returns the value of pi.
PMT	F	(Rate; Nper; Pv; [Fv]; [Type])	Returns the periodic payment for an annuity.
POISSON	C	(X; Mean; Cumulative)	Returns the Poisson distribution.
POISSON.DIST	S	(X; Mean; Cumulative)	Returns the Poisson distribution.
POWER	M	(Number; Power)	Returns the result of a number raised to a power.
PPMT	F	(Rate; Per; Nper; Pv; [Fv]; [Type])	Returns the payment on the principal for an investment for a given period.
PRODUCT	M	(Number1; [Number2]; ...)	Multiplies its arguments.
PROPER	T	(Text)	Capitalizes the first letter in each word of a text value.
PV	F	(Rate; Nper; Pmt; [Fv]; [Type])	Returns the present value of an investment.
QUARTILE	C	(Array; Quart)	Returns the quartile of a data set.
QUARTILE.EXC	S	(Array; Quart)	Returns the quartile of the data set, based on percentile values from 0..1, exclusive.
QUARTILE.INC	S	(Array; Quart)	Returns the quartile of a data set.
QUOTIENT	M	(Numerator; Denominator)	Returns the integer portion of a division.
RADIANS	M	(Angle)	Converts degrees to radians.
RAND	M	()	Returns a random number between 0 and 1.
RANDBETWEEN	M	(Bottom; Top)	Returns a random number between the numbers you specify.
RANK	C	(Number; Ref; [Order])	Returns the rank of a number in a list of numbers.
RANK.AVG	S	(Number; Ref; [Order])	Returns the rank of a number in a list of numbers; ties get the average rank.
RANK.EQ	S	(Number; Ref; [Order])	Returns the rank of a number in a list of numbers; ties get the top rank.
REPLACE	T	(Old_Text; Start_Num; Num_Chars; New_Text)	Replaces characters within text.
REPT	T	(Text; Number_Times)	Repeats text a given number of times.
RIGHT	T	(Text; [Num_Chars])	Returns the rightmost characters from a text value.
ROUND	M	(Number; Num_Digits)	Rounds a number to a specified number of digits.
ROUNDDOWN	M	(Number; Num_Digits)	Rounds a number down, toward zero.
ROUNDUP	M	(Number; Num_Digits)	Rounds a number up, away from zero.
ROW	L	([Reference])	Returns the row number of a reference.
ROWS	L	(Array)	Returns the number of rows in a reference.
RSQ	S	(Known_Y's; Known_X's)	Returns the square of the Pearson product moment correlation coefficient.
SEARCH	T	(Find_Text; Within_Text; [Start_Num])	Finds one text value within another (not case-sensitive).
SEC	M	(Number)	Returns the secant of an angle.
SECH	M	(Number)	Returns the hyperbolic secant of an angle.
SECOND	D	(Serial_Number)	Converts a serial number to a second.
SIGN	M	(Number)	Returns the sign of a number.
SIN	M	(Number)	Returns the sine of the given angle.
SINH	M	(Number)	Returns the hyperbolic sine of a number.
SKEW	S	(Number1; [Number2]; ...)	Returns the skewness of a distribution.
SKEW.P	S	(Number1; [Number2]; ...)	Returns the skewness of a distribution based on a population.
SLOPE	S	(Known_Y's; Known_X's)	Returns the slope of the linear regression line.
SMALL	S	(Array; K)	Returns the k-th smallest value in a data set.
SQRT	M	(Number)	Returns a positive square root.
SQRTPI	M	(Number)	Returns the square root of (number * pi).
STANDARDIZE	S	(X; Mean; Standard_Dev)	Returns a normalized value.
STDEV	C	(Number1; [Number2]; ...)	Estimates standard deviation based on a sample.
STDEV.P	S	(Number1; [Number2]; ...)	Calculates standard deviation based on the entire population.
STDEV.S	S	(Number1; [Number2]; ...)	Estimates standard deviation based on a sample.
STDEVA	S	(Value1; [Value2]; ...)	Estimates standard deviation based on a sample, including numbers, text and logical values.
STDEVP	C	(Number1; [Number2]; ...)	Calculates standard deviation based on the entire population.
STDEVPA	S	(Value1; [Value2]; ...)	Calculates standard deviation based on the entire population, including numbers, text and logical values.
STEYX	S	(Known_Y's; Known_X's)	Returns the standard error of the predicted y-value for each x in the regression.
SUBSTITUTE	T	(Text; Old_Text; New_Text; [Instance_Num])	Substitutes new text for old text in a text string.
SUBTOTAL	M	(Function_Num; Ref1; [Ref2]; ...)	Returns a subtotal in a list or database.
SUM	M	(Number1; [Number2]; ...)	Adds its arguments.
SUMIF	M	(Range; Criteria; [Sum_Range])	Adds the cells specified by a given criteria.
SUMIFS	M	(Sum_Range; Criteria_Range1; Criteria1; [Criteria_Range2; Criteria2]; ...)	Adds the cells in a range that meet multiple criteria.
SUMPRODUCT	M	(Array1; [Array2]; ...)	Returns the sum of the products of corresponding array components.
SUMSQ	M	(Number1; [Number2]; ...)	Returns the sum of the squares of the arguments.
SUMX2MY2	M	(Array_X; Array_Y)	Returns the sum of the difference of squares of corresponding values in two arrays.
SUMX2PY2	M	(Array_X; Array_Y)	Returns the sum of the sum of squares of corresponding values in two arrays.
SUMXMY2	M	(Array_X; Array_Y)	Returns the sum of squares of differences of corresponding values in two arrays.
T	T	(Value)	Converts its arguments to text.
T.DIST	S	(X; Deg_Freedom; Cumulative)	Returns the left-tailed Student's t-distribution.
T.DIST.2T	S	(X; Deg_Freedom)	Returns the two-tailed Student's t-distribution.
T.DIST.RT	S	(X; Deg_Freedom)	Returns the right-tailed Student's t-distribution.
T.INV	S	(Probability; Deg_Freedom)	Returns the left-tailed inverse of the Student's t-distribution.
T.INV.2T	S	(Probability; Deg_Freedom)	Returns the two-tailed inverse of the Student's t-distribution.
TAN	M	(Number)	Returns the tangent of a number.
TANH	M	(Number)	Returns the hyperbolic tangent of a number.
TDIST	C	(X; Deg_Freedom; Tails)	Returns the Student's t-distribution.
TEXT	T	(Value; Format_Text)	Formats a number and converts it to text.
TIME	D	(Hour; Minute; Second)	Returns the serial number of a particular time.
TIMEVALUE	D	(Time_Text)	Converts a time in the form of text to a serial number.
TINV	C	(Probability; Deg_Freedom)	Returns the two-tailed inverse of the Student's t-distribution.
TODAY	D	()	Returns the serial number of today's date.
TRANSPOSE	L	(Array)	Returns the transpose of an array.
TRIM	T	(Text)	Removes spaces from text.
TRUE	G	()	Returns the logical value TRUE.
TRUNC	M	(Number; [Num_Digits])	Truncates a number to an integer.
UPPER	T	(Text)	Converts text to uppercase.
VALUE	T	(Text)	Converts a text argument to a number.
VAR	C	(Number1; [Number2]; ...)	Estimates variance based on a sample.
VAR.P	S	(Number1; [Number2]; ...)	Calculates variance based on the entire population.
VAR.S	S	(Number1; [Number2]; ...)	Estimates variance based on a sample.
VARA	S	(Value1; [Value2]; ...)	Estimates variance based on a sample, including numbers, text and logical values.
VARP	C	(Number1; [Number2]; ...)	Calculates variance based on the entire population.
VARPA	S	(Value1; [Value2]; ...)	Calculates variance based on the entire population, including numbers, text and logical values.
VLOOKUP	L	(Lookup_Value; Array; Column; [Range_Lookup])	Looks in the first column of an array and moves across the row to return the value of a cell.
WEEKDAY	D	(Serial_Number; [Return_Type])	Converts a serial number to a day of the week.
WEEKNUM	D	(Serial_Number; [Return_Type])	Converts a serial number to a number representing where the week falls numerically within a year.
WEIBULL	C	(X; Alpha; Beta; Cumulative)	Returns the Weibull distribution.
WEIBULL.DIST	S	(X; Alpha; Beta; Cumulative)	Returns the Weibull distribution.
WORKDAY	D	(Start_Date; Days; [Holidays])	Returns the serial number of the date before or after a specified number of workdays.
WORKDAY.INTL	D	(Start_Date; Days; [Weekend]; [Holidays])	Returns the serial number of the date before or after a specified number of workdays with custom weekend parameters.
XOR	G	(Logical1; [Logical2]; ...)	Returns a logical exclusive OR of all arguments.
YEAR	D	(Serial_Number)	Converts a serial number to a year.
YEARFRAC	D	(Start_Date; End_Date; [Basis])	Returns the year fraction representing the number of whole days between start date and end date.
XCOMMENT	X	(Value)	Adds a comment to the left cell.
XCOUNT	X	(Object; [Filter_Field1]; [Filter_Value1]; ...)	Returns the number of items. The filter uses the name of the item.
XCOUNTFORMAT	X	(Object; [Filter_Field1]; [Filter_Value1]; ...)	Returns the number of items. The filter uses the format of the item.
XRECORD	X	(Object; Value_Field; Row)	Returns a record.
XRECORDCOUNT	X	(Object)	Returns the number of records.
XSUM	X	(Object; Value_Field; [Filter_Field1]; [Filter_Value1]; ...)	Adds the values. The filter uses the name of the item.
XSUMFORMAT	X	(Object; Value_Field; [Filter_Field1]; [Filter_Value1]; ...)	Adds the values. The filter uses the format of the item.
XTEXT	X	(Filter)	Returns the text of a filter.
XVALUE	X	(Object; Value_Field; [Filter_Field1]; [Filter_Value1]; ...)	Returns a value. The filter uses the name of the item.
XVALUEFORMAT	X	(Object; Value_Field; [Filter_Field1]; [Filter_Value1]; ...)	Returns a value. The filter uses the format of the item.
)";

// The localizer key's mixed-case spelling of the own functions (the built-ins are keyed by their
// name with only the first letter of each part upper case).
const std::vector<std::pair<const char*, const char*>>& OwnKeys() {
  // These ten names are the ones whose key has capitals inside a part, which the general rule in
  // KeyOf cannot produce: it would turn XCOUNTFORMAT into "sfnXcountformat" instead of
  // "sfnXCountFormat". A new function of this kind needs a pair here as well as its row in the
  // catalogue text, otherwise it silently gets the general spelling. The order of the pairs has no
  // effect, since the names are distinct and KeyOf scans them all.
  static const std::vector<std::pair<const char*, const char*>> keys{{"XCOMMENT", "sfnXComment"},
                                                                     {"XCOUNT", "sfnXCount"},
                                                                     {"XCOUNTFORMAT", "sfnXCountFormat"},
                                                                     {"XRECORD", "sfnXRecord"},
                                                                     {"XRECORDCOUNT", "sfnXRecordCount"},
                                                                     {"XSUM", "sfnXSum"},
                                                                     {"XSUMFORMAT", "sfnXSumFormat"},
                                                                     {"XTEXT", "sfnXText"},
                                                                     {"XVALUE", "sfnXValue"},
                                                                     {"XVALUEFORMAT", "sfnXValueFormat"}};
  return keys;
}

// Derives the localizer key from a function name in two stages: the exceptions table first, then
// the general rule. The key is built purely from the spelling, so renaming a function in the
// catalogue text also changes the key under which its translation is looked up. No check is made
// that the name exists; any string yields a key, and an empty one yields just the prefix.
QString KeyOf(const QString& iName) {
  // The comparison is exact and case-sensitive, so the exceptions apply only to the upper-case
  // spelling used in the catalogue text. This scan has to come before the general rule, because
  // that rule accepts any name and would never leave a miss to fall back from.
  for (const auto& [name, key] : OwnKeys())
    if (iName == name) return key;
  // From here on the general rule builds the key one character at a time. NORM.S.DIST becomes
  // "sfnNorm_S_Dist" and ATAN2 becomes "sfnAtan2".
  QString key = "sfn";
  // True while the next character opens a part, which is the case at the very beginning and again
  // after each dot.
  bool start = true;
  for (QChar c : iName) {
    // A dot becomes an underscore instead of being dropped, which keeps the keys of similar names
    // apart: T.DIST gives "sfnT_Dist" while TDIST gives "sfnTdist". Both functions are in the
    // catalogue with different parameters, so they need separate translations.
    if (c == '.') {
      key += '_';
      start = true;
      continue;
    }
    // A digit has no case but still uses up the start of its part. In T.DIST.2T the last part
    // begins with 2, so the T after it is lowered and the key ends up as "sfnT_Dist_2t".
    // Translation keys must follow this spelling.
    key += start ? c.toUpper() : c.toLower();
    start = false;
  }
  return key;
}

}  // namespace

// Parses the text table on the first call and hands out the same vector afterwards. The language
// guarantees that a local static is initialized exactly once, even when first calls compete.
// Entries keep the order of the text, which is nearly but not strictly alphabetical (ISREF stands
// before ISOWEEKNUM), so a caller that needs sorted output must sort it, as CategoryFunctions
// does.
const std::vector<TCatalogueEntry>& Catalogue() {
  static const std::vector<TCatalogueEntry> entries = [] {
    std::vector<TCatalogueEntry> list;
    // Skipping empty parts drops the piece after the final line break, and would also allow blank
    // lines between rows. The loop may run over this temporary because split returns a list of
    // strings that own their text, and the range-for keeps that list alive; parts that were only
    // views into the converted string would be left dangling once it is destroyed.
    for (const QString& line : QString::fromUtf8(kCatalogue).split('\n', Qt::SkipEmptyParts)) {
      const QStringList f = line.split('\t');
      // A row counts only with exactly four fields, that is three tabs. With a tab missing, or an
      // extra one inside the description, the whole row is skipped without any message, and the
      // function then shows up as having no catalogue entry. Empty fields are kept by this split,
      // so they do count towards the four.
      if (f.size() != 4) continue;
      TCatalogueEntry e;
      // The key is computed once here and stored with the entry, so looking an entry up later
      // costs no string building.
      e.Key = KeyOf(f[0]);
      e.Name = f[0];
      // Only the first character of the second field is used, so the category must be a single
      // Latin-1 letter. The field must not be empty, as taking its first character requires one;
      // the size check above does not cover that case. The letter should also be one that
      // Categories carries, because otherwise the function appears only under "All" and, once
      // used, "Recent".
      e.Category = f[1].at(0).toLatin1();
      // The parameter list is stored as written, with its parentheses, semicolons and square
      // brackets around optional parameters. A function without parameters has "()", as PI does,
      // so this field is filled even then.
      e.Parameters = f[2];
      e.Description = f[3];
      list.push_back(e);
    }
    return list;
  }();
  return entries;
}

// Finds an entry by a linear scan that ignores case, so "sum" and "SUM" give the same one. The
// result is null for a name the catalogue does not describe, and callers must test for that, since
// the registry can hold such names. If a name stood in the text twice, the first row would win.
// The pointer refers into the static vector and must not be deleted.
const TCatalogueEntry* FindEntry(const QString& iName) {
  for (const TCatalogueEntry& e : Catalogue())
    if (e.Name.compare(iName, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

// The letters tie these rows to the second field of the catalogue text, and each letter used there
// has its row here. Logical uses 'G' because 'L' belongs to the lookup functions. A letter changed
// in one place has to be changed in the other, or the category comes up empty.
const std::vector<TCategory>& Categories() {
  // Zero marks the two rows that do not filter by a catalogue letter. CategoryFunctions handles
  // "Recent" by its name before it looks at letters, and takes zero to mean that every registered
  // function is wanted.
  static const std::vector<TCategory> categories{{"All", "All", 0},
                                                 {"Recent", "Recent", 0},
                                                 {"Financial", "Financial", 'F'},
                                                 {"DateTime", "Date and Time", 'D'},
                                                 {"Math", "Math", 'M'},
                                                 {"Statistical", "Statistical", 'S'},
                                                 {"LookupAndReference", "Lookup and Reference", 'L'},
                                                 {"Text", "Text", 'T'},
                                                 {"Logical", "Logical", 'G'},
                                                 {"Information", "Information", 'I'},
                                                 {"Compatibility", "Compatibility", 'C'},
                                                 {"Extensions", "Extensions", 'X'}};
  return categories;
}

// Builds the rows for one category. "Recent" takes its names from iRecent, while the other
// categories take them from the registry and use the catalogue only to decide where a name
// belongs. The rows hold their own copies of the names, so they do not depend on either argument
// afterwards.
std::vector<TListedFunction> CategoryFunctions(const QString& iCategory, const sheet::TFunctionRegistry& iRegistry,
                                               const QStringList& iRecent) {
  std::vector<TListedFunction> rows;
  // Both branches go through this helper, so the flag in the middle of a row is always worked out
  // the same way: it tells whether the catalogue has an entry for the name. A name without one is
  // still listed, with the flag false.
  auto add = [&](const QString& iName, int iSort) {
    const TCatalogueEntry* e = FindEntry(iName);
    rows.push_back({iSort, e != nullptr, iName});
  };
  if (iCategory == "Recent") {
    // The position in the list becomes the sort number, which preserves the newest-first order
    // through the sort at the end. Names are taken as they come, without asking the registry, so a
    // list read from outside should have passed through CleanRecent first. Repeated names would
    // give repeated rows.
    for (int i = 0; i < iRecent.size(); ++i) add(iRecent[i], i);
  } else {
    // Zero is also what remains when iCategory matches no row, so an unknown category lists the
    // same functions as "All" rather than nothing. The match is exact, including case.
    char letter = 0;
    for (const TCategory& c : Categories())
      if (iCategory == c.Value) letter = c.Letter;
    for (const std::string& name : iRegistry.Names()) {
      const QString n = QString::fromStdString(name);
      // This shortcut must come before the filter below, because the filter would compare zero
      // with the catalogue letters and reject every function. It also lets through functions
      // without a catalogue entry, which apart from "Recent" and, for own functions, "Extensions"
      // appear nowhere else.
      if (letter == 0) {
        // All rows from the registry get the same sort number, which leaves their order to the
        // name alone.
        add(n, 0);
        continue;
      }
      // May be null for a function the catalogue does not describe. The condition below tests it
      // before reading the letter, so such a function stays out of the lettered categories unless
      // it carries the own flag.
      const TCatalogueEntry* e = FindEntry(n);
      const sheet::TFunction* f = iRegistry.Find(name);
      // The program's own functions are known by their registry flag, whatever the catalogue says.
      const bool own = f && (f->Flags & sheet::kOwnFunction);
      // The two sides exclude each other, so a function never shows under both "Extensions" and
      // another letter. With 'X' the flag alone decides, and even an own function without a
      // catalogue entry is listed. With 'M', SUM passes if it is not flagged as own, because its
      // letter is 'M'; an own function is turned away there even if its catalogue row said 'M'.
      if (letter == 'X' ? own : (!own && e && e->Category == letter)) add(n, 0);
    }
  }
  // Sort number first, then name. For "Recent" the numbers are all different, so the name is never
  // compared; for the rest they are all zero, so the list is ordered by name. Names compare by
  // character code, in which a dot comes before digits and letters: T.INV precedes TAN, and
  // BETA.DIST precedes BETADIST. The order is case-sensitive and does not follow the user's
  // language.
  std::stable_sort(rows.begin(), rows.end(), [](const TListedFunction& a, const TListedFunction& b) {
    return a.Sort != b.Sort ? a.Sort < b.Sort : a.Name < b.Name;
  });
  return rows;
}

// Prunes a recent list that was read, leaving out names the registry does not know, so that
// "Recent" offers only registered functions. The order of the remaining names is unchanged, and
// repeated names are not merged. The argument itself is not modified; the caller has to use the
// returned list.
QStringList CleanRecent(const QStringList& iRead, const sheet::TFunctionRegistry& iRegistry) {
  QStringList recent = iRead;
  // Walking from the end keeps the positions still to be visited unchanged when an item is
  // removed, so i is always the position in the list as read. The limit of 21 therefore applies
  // before unknown names are dropped: of 25 names with an unknown one at position 3, positions 21
  // to 24 and 3 go and 20 remain, with nothing moving up from beyond the limit. An empty list
  // starts at -1 and skips the loop.
  for (int i = int(recent.size()) - 1; i >= 0; --i)
    if (i >= 21 || !iRegistry.Find(recent[i].toStdString())) recent.removeAt(i);
  return recent;
}

// Returns the list with iName as its newest entry. The name is not checked against the registry
// here, and the given list stays as it is, so the caller must store the result.
QStringList AddRecent(const QStringList& iRecent, const QString& iName) {
  QStringList recent = iRecent;
  // Removing the name first turns a repeated use into a move to the front instead of a second
  // entry. The match is case-sensitive, so names should be passed in the registry's spelling.
  // Trimming has to follow this removal: in a full list of 21 that already holds the name, 20
  // remain and no other function is pushed out.
  recent.removeAll(iName);
  while (recent.size() > 20) recent.removeLast();
  // The trim to 20 leaves room for this one, so the result holds at most 21 names, the same limit
  // that CleanRecent applies. A full list of 21 without the name loses its oldest entry and is
  // back at 21 afterwards. On an empty list the result is just the new name.
  recent.prepend(iName);
  return recent;
}

// Turns a displayed syntax into compact text: "ROUND(Number; Num_Digits)" becomes
// "ROUND(Number;Num_Digits)". Semicolons, square brackets and the dots of "..." stay in place, so
// the result still contains placeholders and is not yet a formula that can be evaluated.
QString InsertText(const QString& iSyntax) {
  QString text = iSyntax;
  // Takes out every space character, not only those after semicolons. The catalogue joins the
  // words of a parameter name with underscores, so no two words run together; a name written with
  // a space would lose it here. Other white space, such as tabs, is left alone.
  text.remove(' ');
  return text;
}

}  // namespace zelq::studio::sheetedit
