#include "run/keyword_forms.h"

#include <gtest/gtest.h>

namespace vendralith {
namespace {

TEST(FindKeywordFormRefusal, OurKeywordsInAWrongFormNameTheKeywordMeant) {
  const struct {
    const char* parameterText;  // one place's parameters, as typed
    const char* word;           // "" when nothing is refused
    const char* keyword;
  } cases[] = {
      // Right forms, in any case and order, with blanks between keywords.
      {"PERCENT,WARN=80,ERROR=95", "", ""},    //
      {"percent ,warn=80 ,Error=95", "", ""},  // a blank before the comma
      {",TIMEOUT=55,PARALLEL=4,CRED=WINDOWS,LOGONPAUSE=2,NWRFC", "", ""},  //
      {",TREND", "", ""},                                                  //
      {",TREND=48/12 $", "", ""},                                          //
      {",TREND:PERCENT", "", ""},                                          // ':' ends it as a blank
      // Right after its comma a keyword's reader has the word, bad value or not.
      {",WARN=HIGH", "", ""},     // 1020 follows
      {",TRENDY", "", ""},        // the TREND= error follows
      {",TRENDS=48/12", "", ""},  //
      {",TREND=48:12", "", ""},   // a value with a blank: the TREND= error
      {",CRED=", "", ""},         // 1023 follows
      // The keywords found anywhere and free text stay as they are searched.
      {"ITEM=LogUsage,PERCENT,SYSLOG,HOST=sapprd,NO=00 CH=2 #@$%", "", ""},  //
      {"PERCENT,Sensor=\"SAP Vendralith\",Alias,Item=LogUsage", "", ""},     //
      {"item=Log:Pages,percent", "", ""},                                    // ':' in a value
      {"the log of PRD, warn the team", "", ""},      // words of ours without "=" or comma
      {"TRENDY WARNING NWRFC2 note=weekly", "", ""},  // no keyword, or a name far from ours
      {"", "", ""},                                   //
      // Not right after a comma: a name with "=", TREND and NWRFC.
      {"PERCENT WARN=80", "WARN=80", "WARN="},             // no comma
      {"PERCENT, WARN=80, ERROR=95", "WARN=80", "WARN="},  // a blank after the comma
      {"PERCENT warn=80", "warn=80", "WARN="},             // as typed
      {"PERCENT TIMEOUT=0", "TIMEOUT=0", "TIMEOUT="},      // before its value's check
      {"X PARALLEL=4", "PARALLEL=4", "PARALLEL="},         //
      {"PERCENT CRED=WINDOWS", "CRED=WINDOWS", "CRED="},   //
      {"LOGONPAUSE=2", "LOGONPAUSE=2", "LOGONPAUSE="},     // first in the text
      {"ERROR=95", "ERROR=95", "ERROR="},                  //
      {"TREND", "TREND", "TREND"},                         //
      {"PERCENT TREND", "TREND", "TREND"},                 //
      {"TREND=48/12,PERCENT", "TREND=48/12", "TREND"},     //
      {"PERCENT Nwrfc", "Nwrfc", "NWRFC"},                 //
      {"PERCENT:WARN=80", "WARN=80", "WARN="},             // ':' stands for a blank
      {"$WARN=80", "$WARN=80", "WARN="},                   // a flag before it: a slip
      // Anywhere, after a comma too: blanks before "=", a longer name, a slip.
      {",WARN = 80", "WARN", "WARN="},                           //
      {",WARN =80", "WARN", "WARN="},                            //
      {",WARN:=:80", "WARN", "WARN="},                           //
      {",TREND = 48/12", "TREND", "TREND"},                      // would read as plain ,TREND
      {",WARNING=80", "WARNING=80", "WARN="},                    //
      {"ERRORS=95", "ERRORS=95", "ERROR="},                      //
      {",CREDENTIALS=WINDOWS", "CREDENTIALS=WINDOWS", "CRED="},  //
      {",TIMEOUTS = 5", "TIMEOUTS", "TIMEOUT="},                 //
      {",EROR=95", "EROR=95", "ERROR="},                         // a letter dropped
      {",TIMOUT=55", "TIMOUT=55", "TIMEOUT="},                   //
      {",PARALEL=4", "PARALEL=4", "PARALLEL="},                  //
      {",LOGONPAUS=2", "LOGONPAUS=2", "LOGONPAUSE="},            //
      {",WRAN=80", "WRAN=80", "WARN="},                          // two letters changed
      {",ERORR=95", "ERORR=95", "ERROR="},                       //
      {",TREN=48/12", "TREN=48/12", "TREND"},                    // a letter dropped
      {",ERRN=90", "ERRN=90", "WARN="},                          // as near ERROR=: the first
      {",WARN=80,EROR=95", "EROR=95", "ERROR="},                 // after a right one
      {"PERCENT TREND WARN=80", "TREND", "TREND"},               // the first from the left
      {",WARN = 80 TREND", "WARN", "WARN="},                     //
  };
  for (const auto& c : cases) {
    const auto refusal = FindKeywordFormRefusal(c.parameterText);
    if (*c.word == '\0') {
      EXPECT_FALSE(refusal) << c.parameterText << ": " << (refusal ? refusal->word : "");
      continue;
    }
    ASSERT_TRUE(refusal) << c.parameterText;
    EXPECT_EQ(refusal->word, c.word) << c.parameterText;
    EXPECT_EQ(refusal->keyword, c.keyword) << c.parameterText;
  }
}

TEST(CheckKeywordForms, TheMessageNamesTheWordAsTypedAndTheKeywordWithItsComma) {
  EXPECT_EQ(CheckKeywordForms("PERCENT, Warn=80"),
            "Error 1036: Parameter Warn=80 is not understood, write ,WARN= !");
  EXPECT_EQ(CheckKeywordForms("PRD TREND"),
            "Error 1036: Parameter TREND is not understood, write ,TREND !");
  EXPECT_EQ(CheckKeywordForms("PERCENT,WARN=80"), "");
}

}  // namespace
}  // namespace vendralith
