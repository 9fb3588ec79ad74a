// Hard-wrapped lines joined into paragraphs: what is sent for the shapes of text people paste.
#include <gtest/gtest.h>

#include <string>

#include "service/paragraphs.h"

namespace {

// One pasted text and what joining must make of it; the table below is read by every test in this
// file.
struct Shape {
    const char* what;
    // The input as pasted, with its own line ends, which may be LF, CR LF or a lone CR.
    std::string typed;
    // For the "empty" case both strings are empty, so either reading expects an empty result.
    std::string sent;  // empty: sent as typed
};

// Where lines are joined, every paragraph break that is kept comes out as CR LF even if the input
// used LF, as in the first case, where the final LF becomes CR LF. Where nothing is joined, the
// expected text is the input byte for byte, line ends included. A hyphen at a line's end is
// dropped inside a word ("auto-" and "matic" give "automatic") but kept in a compound ("well-" and
// "known" give "well-known"). Chinese lines meet without a space, while Korean and Latin lines
// meet with one.
const Shape kShapes[] = {
    {"a PDF's paragraph, ragged at about 72 columns",
     "Machine translation has improved greatly over the last decade, largely\n"
     "because neural networks learn from very large parallel corpora. Yet the\n"
     "quality of a translation still depends on the text it is given.\n",
     "Machine translation has improved greatly over the last decade, largely because neural networks learn "
     "from very large parallel corpora. Yet the quality of a translation still depends on the text it is "
     "given.\r\n"},
    {"one sentence copied across two lines",
     "The service translates every line of the request on its own, so that a\nsentence comes back in pieces.",
     "The service translates every line of the request on its own, so that a sentence comes back in pieces."},
    {"a two-column paper's narrow lines with words cut by hyphens",
     "Neural machine translation systems are trained on\n"
     "millions of sentence pairs and evaluated with auto-\n"
     "matic metrics such as BLEU, which compare the out-\n"
     "put with well-known reference translations writ-\n"
     "ten by people.",
     "Neural machine translation systems are trained on millions of sentence pairs and evaluated with "
     "automatic metrics such as BLEU, which compare the output with well-known reference translations "
     "written by people."},
    {"hyphens a compound keeps, at a line's end",
     "The results of this study were obtained with a set of well-\n"
     "known benchmarks that were collected before the COVID-\n"
     "19 pandemic began, using the state-of-the-\n"
     "art systems of the time.",
     "The results of this study were obtained with a set of well-known benchmarks that were collected "
     "before the COVID-19 pandemic began, using the state-of-the-art systems of the time."},
    {"Chinese wrapped at 24 characters",
     "机器翻译的质量在过去十年里有了很大的提高，这主要是因为神经网\n"
     "络能够从大量的双语语料中学习。然而，译文的好坏仍然取决于用户\n"
     "输入的文字是否完整。\n",
     "机器翻译的质量在过去十年里有了很大的提高，这主要是因为神经网络能够从大量的双语语料中学习。然而，"
     "译文的好坏仍然取决于用户输入的文字是否完整。\r\n"},
    {"Chinese with English words inside, and where lines meet",
     "本文提出了一种基于 Transformer 的神经机器翻译模型，并在 WMT 2014\n"
     "英德数据集上进行了实验，结果表明该模型明显优于 RNN 基线。",
     "本文提出了一种基于 Transformer 的神经机器翻译模型，并在 WMT 2014英德数据集上进行了实验，"
     "结果表明该模型明显优于 RNN 基线。"},
    {"Chinese paragraphs marked by their first line's indentation",
     "　　机器翻译的质量在过去十年里有了很大的提高，这主要是因为神\n"
     "经网络能够从大量的双语语料中学习\n"
     "　　然而，译文的好坏仍然取决于用户输入的文字是否完整，断开的句\n"
     "子会被当作几句话来翻译，而这一行几乎和上面的一样宽却没有句号\n"
     "　　第三段从缩进开始，它前面的一行虽然很宽，也不会和它连在一起",
     "　　机器翻译的质量在过去十年里有了很大的提高，这主要是因为神经网络能够从大量的双语语料中学习\r\n"
     "　　然而，译文的好坏仍然取决于用户输入的文字是否完整，断开的句子会被当作几句话来翻译，而这一行几乎和上面的"
     "一样宽却没有句号\r\n"
     "　　第三段从缩进开始，它前面的一行虽然很宽，也不会和它连在一起"},
    {"Korean, whose words are spaced",
     "기계 번역은 지난 10년 동안 크게 발전했으며, 이는 주로 신경망이 대규모의\n병렬 말뭉치에서 학습하기 때문이다.",
     "기계 번역은 지난 10년 동안 크게 발전했으며, 이는 주로 신경망이 대규모의 병렬 말뭉치에서 학습하기 때문이다."},
    {"English and Chinese lines taking turns",
     "Machine translation turns a text in one language into a text in another\n"
     "机器翻译把一种语言的文字变成另一种语言的文字，而且速度很快，成本也很低\n"
     "and it is fast and cheap, although it still makes mistakes that people\n"
     "虽然它仍然会犯一些人不会犯的错误，所以重要的文字还需要人来校对和修改",
     ""},
    {"a list whose items wrap, after a line that ends in a colon",
     "Before you start, make sure that:\n"
     "- the account file holds your own APP ID and the key that belongs to\n"
     "  it, as the console shows them\n"
     "- the computer's clock is right, since the service refuses requests\n"
     "  whose time is far off\n"
     "- nothing else uses the same APP ID",
     "Before you start, make sure that:\r\n"
     "- the account file holds your own APP ID and the key that belongs to it, as the console shows them\r\n"
     "- the computer's clock is right, since the service refuses requests whose time is far off\r\n"
     "- nothing else uses the same APP ID"},
    {"an item that starts after a wide line",
     "The program reads the account from the first of these places it finds\n"
     "• the environment variables QUORVANE_APP_ID and QUORVANE_SECRET_KEY\n"
     "• the account file beside the program, then the one in the user's folder",
     ""},
    {"a numbered list of short items", "1. Open the account dialog\n2. Type the APP ID and the key\n3. Press 保存", ""},
    {"a Chinese numbered list whose first item wraps",
     "（1）在管理控制台中开通通用文本翻译服务，并记下开发者信息中的 APP ID 和\n"
     "密钥；\n"
     "（2）在本程序的翻译账户对话框中填写它们，然后按保存。\n"
     "一、选择标准版\n"
     "二、不要填写服务器地址",
     "（1）在管理控制台中开通通用文本翻译服务，并记下开发者信息中的 APP ID 和密钥；\r\n"
     "（2）在本程序的翻译账户对话框中填写它们，然后按保存。\r\n"
     "一、选择标准版\r\n"
     "二、不要填写服务器地址"},
    {"a poem of short lines",
     "I wandered lonely as a cloud\nThat floats on high o'er vales and hills,\nWhen all at once I saw a crowd,\n"
     "A host, of golden daffodils;",
     ""},
    {"a poem of long lines, every one starting with a capital",
     "Shall I compare thee to a summer's day?\nThou art more lovely and more temperate:\n"
     "Rough winds do shake the darling buds of May,\nAnd summer's lease hath all too short a date;",
     ""},
    {"a Chinese poem without stops", "从明天起，做一个幸福的人\n喂马、劈柴，周游世界\n从明天起，关心粮食和蔬菜\n我有一所房子，面朝大海，春暖花开",
     ""},
    {"an address", "Zhang San\nRoom 1203, Building 5, Wangjing SOHO,\nChaoyang District, Beijing 100102\nChina", ""},
    {"a Chinese address", "北京市朝阳区望京街道\n望京 SOHO T1 座 1203 室\n张三 收\n100102", ""},
    {"a heading, then a paragraph",
     "Introduction\n"
     "Neural machine translation systems learn to translate from millions of\n"
     "sentence pairs, and they do well on text that looks like what they saw.",
     "Introduction\r\n"
     "Neural machine translation systems learn to translate from millions of sentence pairs, and they do "
     "well on text that looks like what they saw."},
    {"a heading in capitals as wide as the text",
     "CHAPTER ONE: IN WHICH THE TRANSLATOR MEETS A PDF FOR THE FIRST TIME\n"
     "It was a long document, and every line of it had been broken by the\n"
     "viewer at the edge of the page.",
     "CHAPTER ONE: IN WHICH THE TRANSLATOR MEETS A PDF FOR THE FIRST TIME\r\n"
     "It was a long document, and every line of it had been broken by the viewer at the edge of the page."},
    {"CR LF, a lone CR and blank lines between paragraphs",
     "The first paragraph was broken by the viewer in the middle of its only\r\n"
     "sentence.\r\n"
     "\r\n"
     "The second one too, but this one was copied from an old Mac program and\r"
     "ends its lines with a lone CR.",
     "The first paragraph was broken by the viewer in the middle of its only sentence.\r\n"
     "\r\n"
     "The second one too, but this one was copied from an old Mac program and ends its lines with a lone CR."},
    {"spaces at the ends of lines, and indented continuation lines",
     "    The viewer left two spaces at the end of each line it broke, and   \n"
     "  indented the lines that follow the first one by a few spaces.  \n",
     "    The viewer left two spaces at the end of each line it broke, and indented the lines that follow "
     "the first one by a few spaces.\r\n"},
    {"a line of one long URL between the lines of a paragraph",
     "The parameters that the general text translation API takes are listed\n"
     "https://fanyi-api.baidu.com/product/113/api/documentation/general-text-translation\n"
     "on the service's site, with the error codes it answers with.",
     ""},
    {"a short line before a run wider than a line, which no wrap could have moved",
     "Checksum\nsha512-47DEQpj8HBSa+TImW+5JCeuQeRkm5NMpJWZG3hSuFU0Yv7QrVuNbZ3mKqLw8XcPz2sJfT9hGdE1aR6yBnMo4Ui",
     ""},
    {"a table of cells separated by tabs",
     "appid\tthe APP ID that the console shows for the account\tdigits only\n"
     "salt\ta random number that makes every request different\tdigits only",
     ""},
    {"a quoted mail",
     "> The translation service turns every line into a sentence of its own,\n"
     "> so the lines of a quoted mail stay as they are.",
     ""},
    {"one line", "A single line goes as it was typed, even with spaces at its end.   ", ""},
    {"lines joined nowhere keep their breaks", "Hello\nworld  \r\n", ""},
    {"empty", "", ""},
};

// Checks only the joined text; the offsets that come with it are checked by the tests that follow.
TEST(ParagraphsTest, SendsEachShapeAsItsReaderMeansIt) {
    for (const Shape& shape : kShapes) {
        // An empty sent field means joining must change nothing in the input.
        const std::string sent = shape.sent.empty() ? shape.typed : shape.sent;
        // The case's description is streamed after the check, so a failure names the case that
        // broke.
        EXPECT_EQ(join_lines(Text(shape.typed)).text.str(), sent) << shape.what;
    }
}

// Every stretch must be copied unchanged from the source. Whatever join_lines adds between
// stretches, such as joining spaces or CR LF breaks, lies outside all stretches.
TEST(ParagraphsTest, EveryStretchSentIsTheSourcesOwnBytes) {
    for (const Shape& shape : kShapes) {
        const JoinedText joined = join_lines(Text(shape.typed));
        // These hold where the previous stretch ended on each side, so the next stretch can be
        // checked against them.
        std::size_t sent_end = 0, source_end = 0;
        for (const JoinedText::Stretch& s : joined.stretches) {
            // Together with the check on the next line, this proves the stretches are in order and
            // never overlap, in the sent text and in the source alike.
            EXPECT_GE(s.sent, sent_end) << shape.what;
            EXPECT_GE(s.source, source_end) << shape.what;
            // A stretch of s.size bytes at s.sent in the output must equal the same number of
            // bytes at s.source in the input.
            EXPECT_EQ(joined.text.view().substr(s.sent, s.size), std::string_view(shape.typed).substr(s.source, s.size))
                << shape.what;
            sent_end = s.sent + s.size;
            source_end = s.source + s.size;
        }
        // The end of the sent text must map to the end of the typed text, even where joining
        // dropped trailing spaces or line ends. In the "one line" case, for example, a sent size
        // equal to the typed size maps back to that size.
        EXPECT_EQ(source_offset(joined, joined.text.size()), shape.typed.size()) << shape.what;
    }
}

// The offset of each sent position in the source, so that a place in the sent text can be shown in
// what was typed.
TEST(ParagraphsTest, MapsWhereTheSentTextStandsBackToTheSource) {
    const std::string typed =
        "The first paragraph was broken by the viewer in the middle of its only\r\n"
        "sentence.\r\n"
        "The second one starts on a line of its own.";
    // The first line is wider than the second and the second ends a sentence, so the first two
    // lines join and the third starts a paragraph of its own.
    const JoinedText joined = join_lines(Text(typed));
    const std::string_view sent = joined.text.view();
    // Asserted first, because if the lines had not been joined the offset checks below would test
    // nothing about joining.
    ASSERT_NE(sent.find("only sentence."), std::string_view::npos);
    // The start of a paragraph: the start of its first line.
    EXPECT_EQ(source_offset(joined, sent.find("The second")), typed.find("The second"));
    // Inside a joined line: the same word in the source.
    EXPECT_EQ(source_offset(joined, sent.find("sentence.")), typed.find("sentence."));
    // The space joining put between two lines: where the next line starts.
    EXPECT_EQ(source_offset(joined, sent.find(" sentence.")), typed.find("sentence."));
    // The start of the text maps to the start of the source, whatever comes after it.
    EXPECT_EQ(source_offset(joined, 0), 0u);
}

// as_typed is the path that joins nothing: one stretch of identity offsets over the whole text.
TEST(ParagraphsTest, AsTypedSendsEveryByteAndMapsEachToItself) {
    const Text typed("two lines that would\njoin if they were long enough to be wrapped");
    const JoinedText joined = as_typed(typed);
    // The LF is kept as it is and not turned into CR LF, unlike the breaks that join_lines keeps
    // in a paragraph it joins.
    EXPECT_EQ(joined.text, typed);
    EXPECT_EQ(source_offset(joined, 7), 7u);
    // The end of the text maps to the source's own size, as in the join_lines case above.
    EXPECT_EQ(source_offset(joined, typed.size()), typed.size());
}

}  // namespace
