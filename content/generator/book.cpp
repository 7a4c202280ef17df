/*
 * Holds the demo book's fixed content and lays it out page by page. unitTexts gives twenty
 * dialogue lines and ten words for each of six units, and units gives each unit's number, titles,
 * colour and scene. Both are read at the same index, so their orders must match. bookPlan walks
 * them to build 36 spreads: five per unit on pages 2 to 61, five word-list spreads on 62 to 71,
 * and a closing spread on 72 and 73. choiceQuestions is a separate table of 31 multiple-choice
 * questions keyed by the unit number as text.
 */
#include "book.h"

namespace zorvel::content {
namespace {

// One unit's dialogue and vocabulary as bookPlan consumes them. Line i goes to spread i / 4, and
// the words go onto the shared word-list pages in the order given.
struct UnitText {
    std::vector<Line> lines; // 20 per unit: four per spread, two on each page
    std::vector<Word> words; // 10 per unit
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. bookPlan reads all six entries at the same index as units(), and it needs at least 20
// lines and exactly the listed ten words in each.
const std::vector<UnitText>& unitTexts() {
    // The fourth string of a line is empty except on one line per unit. On that line, it and a
    // fifth string repeat part of the line's English and Chinese, such as "Good morning" on the
    // first line of unit 1 and "flew a kite" in unit 3.
    static const std::vector<UnitText> texts = {
        {{
             {"Miss Green", "Good morning, boys and girls.", "早上好，孩子们。", "Good morning", "早上好"},
             {"Children", "Good morning, Miss Green.", "早上好，格林老师。", ""},
             {"Amy", "Hi! I'm Amy. What's your name?", "嗨！我是埃米。你叫什么名字？", ""},
             {"Tom", "My name is Tom. Nice to meet you.", "我叫汤姆。很高兴认识你。", ""},
             {"Amy", "Nice to meet you, too.", "我也很高兴认识你。", ""},
             {"Lily", "Hello, Ben! How are you?", "你好，本！你好吗？", ""},
             {"Ben", "I'm fine, thank you. And you?", "我很好，谢谢你。你呢？", ""},
             {"Lily", "I'm very well, thanks.", "我很好，谢谢。", ""},
             {"Tom", "This is my friend, Lily.", "这是我的朋友莉莉。", ""},
             {"Lily", "Hi, Amy! I'm in Class Two.", "嗨，埃米！我在二班。", ""},
             {"Amy", "Good afternoon, Mr Brown.", "下午好，布朗先生。", ""},
             {"Mr Brown", "Good afternoon. Come in, please.", "下午好。请进。", ""},
             {"Ben", "Where are you from, Amy?", "埃米，你来自哪里？", ""},
             {"Amy", "I'm from Canada.", "我来自加拿大。", ""},
             {"Tom", "Let's be friends!", "我们做朋友吧！", ""},
             {"Lily", "Good idea!", "好主意！", ""},
             {"Miss Green", "Goodbye, children. See you tomorrow.", "再见，孩子们。明天见。", ""},
             {"Children", "Goodbye, Miss Green.", "再见，格林老师。", ""},
             {"Ben", "Good night, Mum.", "晚安，妈妈。", ""},
             {"Mum", "Good night, Ben. Sweet dreams.", "晚安，本。做个好梦。", ""},
         },
         {{"hello", "你好"},
          {"morning", "早上"},
          {"afternoon", "下午"},
          {"name", "名字"},
          {"friend", "朋友"},
          {"class", "班级"},
          {"teacher", "老师"},
          {"meet", "遇见"},
          {"goodbye", "再见"},
          {"night", "夜晚"}}},
        {{
             {"Tom", "Look! This is my robot.", "看！这是我的机器人。", ""},
             {"Amy", "Wow! It has a big head.", "哇！它有一个大脑袋。", ""},
             {"Tom", "Touch your nose.", "摸摸你的鼻子。", ""},
             {"Amy", "Touch your ears.", "摸摸你的耳朵。", ""},
             {"Lily", "Clap your hands.", "拍拍你的手。", ""},
             {"Ben", "Stamp your feet.", "跺跺你的脚。", ""},
             {"Miss Green", "Close your eyes. Open your mouth.", "闭上眼睛。张开嘴巴。", "Open your mouth",
              "张开嘴巴"},
             {"Ben", "I have two eyes and two ears.", "我有两只眼睛和两只耳朵。", ""},
             {"Lily", "I have long hair.", "我有长头发。", ""},
             {"Tom", "My arms are strong.", "我的胳膊很强壮。", ""},
             {"Amy", "What's wrong, Ben?", "本，你怎么了？", ""},
             {"Ben", "My leg hurts.", "我的腿疼。", ""},
             {"Amy", "Let's see the school nurse.", "我们去看校医吧。", ""},
             {"Nurse", "Sit down, please. Show me your knee.", "请坐。让我看看你的膝盖。", ""},
             {"Ben", "Thank you. I feel better now.", "谢谢。我现在感觉好多了。", ""},
             {"Lily", "Wash your hands before lunch.", "午饭前要洗手。", ""},
             {"Tom", "Brush your teeth every day.", "每天都要刷牙。", ""},
             {"Amy", "Shake your arms. Shake your legs.", "甩甩胳膊，甩甩腿。", ""},
             {"Ben", "Turn around and touch the ground.", "转一圈，摸摸地。", ""},
             {"Children", "Head, shoulders, knees and toes!", "头、肩膀、膝盖和脚趾！", ""},
         },
         {{"head", "头"},
          {"eye", "眼睛"},
          {"ear", "耳朵"},
          {"nose", "鼻子"},
          {"mouth", "嘴"},
          {"hand", "手"},
          {"arm", "胳膊"},
          {"leg", "腿"},
          {"foot", "脚"},
          {"knee", "膝盖"}}},
        {{
             {"Amy", "What do you do on the weekend?", "你周末做什么？", ""},
             {"Tom", "I often play football in the park.", "我经常在公园踢足球。", ""},
             {"Lily", "I sometimes go to the library.", "我有时去图书馆。", ""},
             {"Ben", "I watch TV with my grandpa.", "我和爷爷一起看电视。", ""},
             {"Amy", "What did you do last Saturday?", "你上周六做了什么？", ""},
             {"Tom", "I flew a kite with my dad.", "我和爸爸放了风筝。", "flew a kite", "放了风筝"},
             {"Lily", "I cleaned my room and read a book.", "我打扫了房间，还读了一本书。", ""},
             {"Ben", "I went swimming. It was fun!", "我去游泳了。很有趣！", ""},
             {"Mum", "Let's make dumplings on Sunday.", "我们星期天包饺子吧。", ""},
             {"Amy", "Great! I like dumplings.", "太好了！我喜欢饺子。", ""},
             {"Tom", "Did you go to the cinema?", "你去电影院了吗？", ""},
             {"Lily", "No, I didn't. I stayed at home.", "没有。我待在家里。", ""},
             {"Ben", "I helped my mum wash the clothes.", "我帮妈妈洗了衣服。", ""},
             {"Amy", "How was your weekend?", "你周末过得怎么样？", ""},
             {"Tom", "It was good, thanks.", "挺好的，谢谢。", ""},
             {"Lily", "I visited my grandparents.", "我看望了我的祖父母。", ""},
             {"Ben", "We had a picnic by the lake.", "我们在湖边野餐了。", ""},
             {"Amy", "The weather was sunny and warm.", "天气晴朗又暖和。", ""},
             {"Tom", "I'm going to climb a hill next weekend.", "下周末我要去爬山。", ""},
             {"Lily", "Have a nice weekend!", "周末愉快！", ""},
         },
         {{"weekend", "周末"},
          {"football", "足球"},
          {"library", "图书馆"},
          {"kite", "风筝"},
          {"swim", "游泳"},
          {"clean", "打扫"},
          {"read", "读"},
          {"picnic", "野餐"},
          {"cinema", "电影院"},
          {"weather", "天气"}}},
        {{
             {"Ben", "Where are you going this summer?", "今年夏天你要去哪里？", ""},
             {"Amy", "I'm going to Beijing.", "我要去北京。", ""},
             {"Ben", "How are you going there?", "你怎么去那里？", ""},
             {"Amy", "By train. It's fast.", "坐火车。火车很快。", ""},
             {"Tom", "I'm going to Sanya by plane.", "我要坐飞机去三亚。", ""},
             {"Lily", "What are you going to do there?", "你要在那里做什么？", ""},
             {"Tom", "I'm going to swim in the sea.", "我要在海里游泳。", ""},
             {"Lily", "Don't forget your sun hat!", "别忘了你的遮阳帽！", ""},
             {"Dad", "Let's take a taxi to the station.", "我们坐出租车去车站吧。", "take a taxi",
              "坐出租车"},
             {"Amy", "Here is my ticket.", "这是我的车票。", ""},
             {"Ben", "Look at the map. We are here.", "看地图。我们在这儿。", ""},
             {"Amy", "Excuse me, where is the museum?", "打扰一下，博物馆在哪里？", ""},
             {"Man", "Go straight and turn left.", "直走，然后左转。", ""},
             {"Amy", "Thank you very much.", "非常感谢。", ""},
             {"Lily", "I took many photos of the Great Wall.", "我拍了很多长城的照片。", ""},
             {"Tom", "The beach was beautiful.", "海滩很美。", ""},
             {"Ben", "I bought a present for my sister.", "我给妹妹买了一份礼物。", ""},
             {"Amy", "Please stop at the red light.", "红灯时请停下。", ""},
             {"Lily", "Let's go by bike. It's good for us.", "我们骑自行车去吧。这对我们有好处。", ""},
             {"Tom", "I can't wait for the trip!", "我等不及去旅行了！", ""},
         },
         {{"train", "火车"},
          {"plane", "飞机"},
          {"bus", "公共汽车"},
          {"taxi", "出租车"},
          {"bike", "自行车"},
          {"ticket", "票"},
          {"map", "地图"},
          {"museum", "博物馆"},
          {"beach", "海滩"},
          {"trip", "旅行"}}},
        {{
             {"Grandpa", "Forty years ago, there was no bus here.", "四十年前，这里没有公共汽车。", ""},
             {"Amy", "How did you go to school?", "您怎么去上学？", ""},
             {"Grandpa", "I walked to school every day.", "我每天走路上学。", ""},
             {"Amy", "Now we can go to school by bus.", "现在我们可以坐公共汽车上学。", ""},
             {"Tom", "Before, I was short. Now I'm tall.", "以前我很矮。现在我很高。", "Now I'm tall",
              "现在我很高"},
             {"Lily", "Before, I couldn't ride a bike.", "以前我不会骑自行车。", ""},
             {"Lily", "Now I ride my bike to the park.", "现在我骑自行车去公园。", ""},
             {"Ben", "There was a small library.", "以前有一个小图书馆。", ""},
             {"Ben", "Now there is a big library.", "现在有一个大图书馆。", ""},
             {"Grandma", "We didn't have a computer then.", "那时我们没有电脑。", ""},
             {"Amy", "Now we can talk to friends online.", "现在我们可以在网上和朋友聊天。", ""},
             {"Tom", "I didn't like carrots before.", "我以前不喜欢胡萝卜。", ""},
             {"Tom", "Now I like them very much.", "现在我非常喜欢。", ""},
             {"Grandpa", "Life is very different now.", "现在的生活大不一样了。", ""},
             {"Amy", "Look at this old photo!", "看这张老照片！", ""},
             {"Grandma", "That's me when I was a girl.", "那是我小时候。", ""},
             {"Lily", "Your hair was so long!", "你的头发那么长！", ""},
             {"Ben", "The streets are cleaner now.", "现在街道更干净了。", ""},
             {"Amy", "There are more trees in our city.", "我们的城市里有更多的树了。", ""},
             {"Grandpa", "I'm happy to live today.", "我很高兴生活在今天。", ""},
         },
         {{"ago", "以前"},
          {"before", "在……之前"},
          {"now", "现在"},
          {"tall", "高的"},
          {"short", "矮的"},
          {"town", "城镇"},
          {"computer", "电脑"},
          {"photo", "照片"},
          {"street", "街道"},
          {"different", "不同的"}}},
        {{
             {"Miss Green", "Today we are going to the zoo.", "今天我们要去动物园。", ""},
             {"Children", "Hooray!", "好哇！", ""},
             {"Tom", "How do we go there?", "我们怎么去那里？", ""},
             {"Miss Green", "By bus. Please sit down.", "坐公共汽车。请坐好。", ""},
             {"Amy", "Look at the elephant. It has a long nose.", "看那头大象。它有长长的鼻子。", ""},
             {"Ben", "The giraffe has a long neck.", "长颈鹿有长长的脖子。", ""},
             {"Lily", "The monkeys are jumping and climbing.", "猴子们在又跳又爬。", ""},
             {"Tom", "The panda is eating bamboo.", "熊猫在吃竹子。", "eating bamboo", "在吃竹子"},
             {"Amy", "Before, there was no panda here.", "以前这里没有熊猫。", ""},
             {"Keeper", "Please don't feed the animals.", "请不要给动物喂食。", ""},
             {"Ben", "Sorry. I won't.", "对不起，我不会了。", ""},
             {"Lily", "Can I take a photo?", "我可以拍张照片吗？", ""},
             {"Keeper", "Yes, you can.", "可以。", ""},
             {"Tom", "Let's have lunch under the tree.", "我们在树下吃午饭吧。", ""},
             {"Amy", "Wash your hands first.", "先洗手。", ""},
             {"Ben", "I'm tired. My feet hurt.", "我累了。我的脚疼。", ""},
             {"Miss Green", "It's time to go home.", "该回家了。", ""},
             {"Lily", "What a happy day!", "多么快乐的一天！", ""},
             {"Tom", "Goodbye, animals!", "再见，动物们！", ""},
             {"Children", "See you next time!", "下次见！", ""},
         },
         {{"zoo", "动物园"},
          {"elephant", "大象"},
          {"giraffe", "长颈鹿"},
          {"monkey", "猴子"},
          {"panda", "熊猫"},
          {"bamboo", "竹子"},
          {"animal", "动物"},
          {"tree", "树"},
          {"lunch", "午饭"},
          {"tired", "累的"}}},
    };
    return texts;
}

// Indexed by the spread's position within the unit, 0..4, so five names are needed, one per
// spread. The left page of spread s gets entry s here and entry s of the Chinese list.
const char* const kLeftSections[] = {"Let's talk", "Let's learn", "Let's chant", "Read and say",
                                     "Story time"};
// Only the third left section ("Let's chant") is a region.
const char* const kLeftSectionsChinese[] = {"我们来说", "我们来学", "我们来说唱", "读一读，说一说",
                                            "故事时间"};
// The right-hand counterparts, also five; right pages are given no Chinese section name.
const char* const kRightSections[] = {"Let's play", "Listen and say", "Let's sing", "Read and write",
                                      "Let's check"};

} // namespace

// Each entry holds the unit number, English and Chinese titles, a 24-bit colour value and a scene.
// It is built once and kept, and position u here must match position u in unitTexts.
const std::vector<UnitInfo>& units() {
    static const std::vector<UnitInfo> list = {
        {1, "Hello, friends!", "你好，朋友们！", 0x3c8dde, Scene::School},
        {2, "My body", "我的身体", 0xe8734a, Scene::Body},
        {3, "My weekend", "我的周末", 0x4caf50, Scene::Park},
        {4, "Let's travel", "我们去旅行", 0x8e6bd1, Scene::Travel},
        {5, "Then and now", "过去和现在", 0xd89a1e, Scene::ThenNow},
        {6, "A day at the zoo", "动物园的一天", 0x2a9d8f, Scene::Zoo},
    };
    return list;
}

// Builds a new plan on every call, with the spreads in page order. A spread's page is its left
// page number and the right page is one higher, so the pages run from 2 to 73 without gaps: 30
// unit spreads, 5 word-list spreads and the closing spread.
std::vector<SpreadPlan> bookPlan() {
    std::vector<SpreadPlan> plan;
    // Units 1 to 5 on pages 2 to 50, the recycle part (unit 6) on 52 to 60: five spreads each.
    for (int u = 0; u < 6; ++u) {
        const UnitInfo& unit = units()[static_cast<std::size_t>(u)];
        const UnitText& text = unitTexts()[static_cast<std::size_t>(u)];
        // The third unit, for example, gets "Unit 3  My weekend" with two spaces, and the sixth
        // gets "Recycle  A day at the zoo", which shows no number.
        const std::string heading =
            u < 5 ? "Unit " + std::to_string(unit.number) + "  " + unit.title : "Recycle  " + unit.title;
        // The chain only has to cover u 0..4, since u 5 takes the recycle branch. For u 2 it picks
        // the numeral for three, then appends a space and the unit's Chinese title.
        const std::string headingChinese = u < 5 ? "第" +
                                                       std::string(u == 0   ? "一"
                                                                   : u == 1 ? "二"
                                                                   : u == 2 ? "三"
                                                                   : u == 3 ? "四"
                                                                            : "五") +
                                                       "单元 " + unit.chinese
                                                 : "复习 " + unit.chinese;
        for (int s = 0; s < 5; ++s) {
            SpreadPlan spread;
            // Ten pages per unit and two per spread: unit index 2, spread 3 starts on 2 + 20 + 6 =
            // 28, and the last unit spread starts on 60.
            spread.page = 2 + u * 10 + s * 2;
            spread.unit = unit.number;
            spread.colour = unit.colour;
            PagePlan left;
            left.number = spread.page;
            left.scene = unit.scene;
            left.heading = heading;
            // Only the first spread of a unit marks its heading as a region, so the heading
            // regions fall on pages 2, 12, 22, 32, 42 and 52.
            left.headingIsRegion = s == 0;
            left.headingChinese = headingChinese;
            left.section = kLeftSections[s];
            // True on pages 6, 16, 26, 36, 46 and 56.
            left.sectionIsRegion = s == 2;
            left.sectionChinese = kLeftSectionsChinese[s];
            PagePlan right;
            right.number = spread.page + 1;
            right.scene = unit.scene;
            // The right page shares the heading but sets no region flag and no Chinese heading or
            // section name.
            right.heading = heading;
            right.section = kRightSections[s];
            for (int i = 0; i < 4; ++i) {
                const Line& line = text.lines[static_cast<std::size_t>(s * 4 + i)];
                (i < 2 ? left : right).lines.push_back(line);
            }
            // The pages are stored by value, so both must be complete before they are assigned and
            // the spread is pushed.
            spread.left = left;
            spread.right = right;
            plan.push_back(spread);
        }
    }
    // Word lists on 62 to 70: twelve words per spread, in unit order.
    std::vector<std::pair<int, Word>> allWords;
    for (int u = 0; u < 6; ++u) {
        // w is a copy, so setting its unit leaves the static table unchanged.
        for (Word w : unitTexts()[static_cast<std::size_t>(u)].words) {
            w.unit = u + 1;
            allWords.push_back({u + 1, w});
        }
    }
    for (int s = 0; s < 5; ++s) {
        SpreadPlan spread;
        spread.page = 62 + s * 2;
        // The spread takes the unit of its first word. The spread on page 64 holds words 12 to 23
        // and counts as unit 2, although its last four words come from unit 3; unit 6 is never
        // chosen here.
        spread.unit = allWords[static_cast<std::size_t>(s * 12)].first;
        spread.colour = 0x5b7db1;
        for (int side = 0; side < 2; ++side) {
            PagePlan page;
            page.number = spread.page + side;
            page.heading = "Word list";
            page.section = side == 0 ? "Words in the units" : "Read and remember";
            // The left page takes the spread's first six words and the right page the next six.
            // Spread s, side 1, reads entries s*12+6 to s*12+11.
            for (int i = 0; i < 6; ++i) {
                page.words.push_back(allWords[static_cast<std::size_t>(s * 12 + side * 6 + i)].second);
            }
            (side == 0 ? spread.left : spread.right) = page;
        }
        plan.push_back(spread);
    }
    // The closing spread on 72 and 73 belongs to no unit, which unit 0 marks.
    SpreadPlan last;
    last.page = 72;
    last.unit = 0;
    last.colour = 0xd0587e;
    last.left.number = 72;
    last.left.scene = Scene::Goodbye;
    last.left.heading = "Goodbye!";
    // Apart from the first page of each unit, this is the only page with a region heading.
    last.left.headingIsRegion = true;
    last.left.headingChinese = "再见！";
    last.left.section = "Look back";
    // Outside the drills' pages, a region without Chinese: no marker shows on it.
    last.left.sectionIsRegion = true;
    // Two lines on the left and three on the right, unlike the two and two of the unit spreads.
    last.left.lines = {{"Miss Green", "You did a great job this term!", "这学期你们表现很棒！", ""},
                       {"Amy", "I can say hello in English.", "我会用英语打招呼了。", ""}};
    last.right.number = 73;
    last.right.scene = Scene::Goodbye;
    last.right.heading = "Goodbye!";
    last.right.section = "I can ...";
    last.right.lines = {{"Tom", "I can talk about my weekend.", "我会谈论我的周末了。", ""},
                        {"Lily", "I can read short stories.", "我能读小故事了。", ""},
                        {"Ben", "See you next term!", "下学期见！", ""}};
    plan.push_back(last);
    return plan;
}

// Built once and kept. Each entry gives the unit number as a string, a stem with a full-width
// bracketed blank, options A to C and the answer letter. An empty third option makes a two-choice
// question, and every answer names a non-empty option. The 31 entries are grouped by unit: six for
// unit 1 and five for each of the others.
const std::vector<ChoiceQuestion>& choiceQuestions() {
    static const std::vector<ChoiceQuestion> list = {
        {"1", "Amy：（     ）morning, Miss Green.", "A. Good", "B. Nice", "C. Fine", "A"},
        {"1", "Tom：What's your（     ）?   Amy：I'm Amy.", "A. name", "B. class", "C. friend", "A"},
        {"1", "Lily：How are you?   Ben：I'm（     ）, thank you.", "A. fine", "B. five", "C. nine", "A"},
        {"1", "Tom：Nice to（     ）you.", "A. meet", "B. see you", "", "A"},
        {"1", "Mum：Good night, Ben.   Ben：（     ）, Mum.", "A. Good morning", "B. Good night",
         "C. Good afternoon", "B"},
        {"1", "Ben：Where are you（     ）?   Amy：I'm from Canada.", "A. in", "B. from", "", "B"},
        {"2", "（     ）your nose.", "A. Touch", "B. Eat", "C. Read", "A"},
        {"2", "I have two（     ）.", "A. nose", "B. mouth", "C. eyes", "C"},
        {"2", "Ben：My leg（     ）.", "A. hurt", "B. hurts", "", "B"},
        {"2", "Wash your（     ）before lunch.", "A. hands", "B. ears", "C. hair", "A"},
        {"2", "Lily has long（     ）.", "A. legs", "B. hair", "C. feet", "B"},
        {"3", "I often（     ）football in the park.", "A. play", "B. plays", "C. playing", "A"},
        {"3", "Last Saturday I（     ）a kite with my dad.", "A. fly", "B. flew", "", "B"},
        {"3", "Tom：Did you go to the cinema?   Lily：No, I（     ）.", "A. did", "B. didn't", "C. don't",
         "B"},
        {"3", "Amy：How（     ）your weekend?   Tom：It was good.", "A. is", "B. was", "C. were", "B"},
        {"3", "We had a picnic（     ）the lake.", "A. by", "B. in", "", "A"},
        {"4", "I'm going to Beijing（     ）train.", "A. by", "B. on", "C. in", "A"},
        {"4", "Ben：Where are you（     ）this summer?", "A. go", "B. going", "C. went", "B"},
        {"4", "I'm going to（     ）in the sea.", "A. swim", "B. swimming", "", "A"},
        {"4", "Excuse me, where is the（     ）?   Go straight and turn left.", "A. museum", "B. sun hat",
         "C. ticket", "A"},
        {"4", "Please（     ）at the red light.", "A. go", "B. stop", "C. turn", "B"},
        {"5", "Forty years ago, there（     ）no bus here.", "A. is", "B. was", "C. are", "B"},
        {"5", "Before, I（     ）ride a bike.", "A. can", "B. couldn't", "", "B"},
        {"5", "Now there（     ）a big library.", "A. is", "B. was", "C. were", "A"},
        {"5", "Grandpa（     ）to school every day forty years ago.", "A. walks", "B. walked", "", "B"},
        {"5", "Before, I was short. Now I'm（     ）.", "A. tall", "B. short", "C. small", "A"},
        {"6", "The elephant has a long（     ）.", "A. nose", "B. neck", "C. hair", "A"},
        {"6", "The giraffe has a long（     ）.", "A. nose", "B. neck", "", "B"},
        {"6", "The panda is eating（     ）.", "A. bamboo", "B. bananas", "C. fish", "A"},
        {"6", "Please don't（     ）the animals.", "A. feed", "B. feeds", "", "A"},
        {"6", "Lily：Can I take a（     ）?   Keeper：Yes, you can.", "A. photo", "B. zoo", "C. tree", "A"},
    };
    return list;
}

} // namespace zorvel::content
