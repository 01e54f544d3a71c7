                    -- The card as text, as long as the SMS product's card codes.
                    CASE WHEN LEN(Card) <= 20 THEN CONVERT($(CardType), Card) END
