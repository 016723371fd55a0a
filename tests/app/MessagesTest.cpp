/*
 * Tests the message table and TranslateMessages, which fills global message texts from one
 * numbered section of languages.ncs. It then adds fixed suffixes, prefixes and status names to
 * some of the texts. The globals outlive each test, so the fixture clears them before and after.
 */
#include "app/Messages.h"

#include "tests/app/TempProgramFolder.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearMessages(); }
    void TearDown() override { ClearMessages(); }
    TempProgramFolder folder;
};

TEST_F(MessagesTest, TableHasEveryKeyOnceInReadingOrder)
{
    const auto table = messageTable();
    // A repeated key would make the set below smaller than 389.
    ASSERT_EQ(table.size(), 389u);
    EXPECT_STREQ(table.front().key, "SISTEMA_MENSAGEM_ERRO_SYNC");
    // Each entry points at the global it fills.
    EXPECT_EQ(table.front().text, &SISTEMA_MENSAGEM_ERRO_SYNC);
    EXPECT_STREQ(table.back().key, "BT_OK");
    QSet<QByteArray> keys;
    for (const MessageEntry &entry : table)
        keys.insert(QByteArray(entry.key));
    EXPECT_EQ(keys.size(), 389);
}

TEST_F(MessagesTest, MissingFileLeavesEmptyTextsWithTheirChanges)
{
    // A missing file is not an error. Every text is empty except those the changes add to, such as
    // the colon after LB_NOME and the first status name.
    EXPECT_TRUE(TranslateMessages(0));
    EXPECT_EQ(SISTEMA_MENSAGEM_ERRO_SYNC, QString());
    EXPECT_EQ(LB_NOME, u":"_s);
    EXPECT_EQ(LB_CODIGOS_IR, u": "_s);
    EXPECT_EQ(STR_CANAL_NOVO, u" "_s);
    EXPECT_EQ(STR_IR_CONFIRM_CONTEUDO_2, u" "_s);
    EXPECT_EQ(IR_EXP_STATOS_STR[0], u"LAST OK"_s);
    EXPECT_EQ(IR_EXP_STATOS_STR[7], QString());
}

TEST_F(MessagesTest, ReadsTheLanguageSectionAndAppliesTheChanges)
{
    folder.write(u"languages.ncs"_s, "[0]\nLB_NOME=Wrong\n"
                                     "[65535]\n"
                                     "SISTEMA_MENSAGEM_ERRO_SYNC=Sync failed\n"
                                     "LB_NOME=Name\n"
                                     "LB_CODIGOS_IR=\n"
                                     "LB_DE=of\n"
                                     "STR_IR_CONFIRM_CONTEUDO_2=codes\n"
                                     "MSG_ATENCAO=Attention\n"
                                     "IR_EXP_ACK_STATUS_MEM_FULL_STR=Memory full\n"
                                     "IR_EXP_ACK_STATUS_LOST_STR=Lost\n"
                                     "IR_EXP_ACK_STATUS_TIMEOUT_STR=Time-out\n"
                                     "IR_EXP_LOCAL_MEM_ERROR_STR=Local memory\n"
                                     "IR_EXP_UDP_PACK_ERROR_STR=Packet\n"
                                     "IR_EXP_LOGIC_ERROR_STR=Logic\n");
    // Only section [65535] is used, so "Wrong" in [0] never appears. The changes still apply on
    // top of read values: "Name" gains ':' and "of" gains a space. An empty LB_CODIGOS_IR gets ":
    // " just as a missing one does.
    EXPECT_TRUE(TranslateMessages(65535));
    const std::pair<const QString *, QString> expected[] = {
        {&SISTEMA_MENSAGEM_ERRO_SYNC, u"Sync failed"_s},
        {&LB_NOME, u"Name:"_s},
        {&LB_CODIGOS_IR, u": "_s},
        {&LB_DE, u"of "_s},
        {&STR_IR_CONFIRM_CONTEUDO_2, u" codes"_s},
        {&MSG_ATENCAO, u"Attention"_s},
        {&LB_SENHA, u":"_s}, // missing key
    };
    for (const auto &[text, value] : expected)
        EXPECT_EQ(*text, value);
    // The first two statuses are fixed; the other six come from the six IR_EXP keys, in that
    // order.
    const std::array<QString, 8> statuses = {u"LAST OK"_s, u"OK"_s,       u"Memory full"_s,
                                             u"Lost"_s,    u"Time-out"_s, u"Local memory"_s,
                                             u"Packet"_s,  u"Logic"_s};
    EXPECT_EQ(IR_EXP_STATOS_STR, statuses);
}

TEST_F(MessagesTest, UnreadableFileReportsFalse)
{
    // A directory in place of the file makes it unreadable. The call returns false, yet the
    // changes are still applied.
    QDir(folder.path({})).mkdir(u"languages.ncs"_s);
    EXPECT_FALSE(TranslateMessages(0));
    EXPECT_EQ(LB_NOME, u":"_s);
}

TEST(MessageChanges, SpaceAndColonHelpers)
{
    QString text = u"a"_s;
    PutSpace(text);
    PutColon(text);
    EXPECT_EQ(text, u"a :"_s);
    EXPECT_EQ(PutBackSpace(u"b"_s), u" b"_s);
}

} // namespace
